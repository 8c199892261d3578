#include "chart/XAxisLabels.h"

#include "controls/GraphSurface.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Format.h"
#include "core/rt/Missing.h"

#include <cmath>

namespace corv {

namespace {

// Mark indices reach the control as 16-bit integers.
constexpr int32_t kMaxMarks = 32768;
// Least width, in pixels, between two texts of one kind.
constexpr float kTextPixels = 40.0f;
// Step of a view too long for time marks: none ever falls due.
constexpr double kNoTimeStep = 1e10;

double dayOf(double d) { return std::trunc(d); }

int32_t secondsOfDay(double d)
{
    return rt::Hour(d) * 3600 + rt::Minute(d) * 60 + rt::Second(d);
}

bool usable(double d) { return rt::isValidDateSerial(d); }

struct StepRow {
    double spanAtMost;
    double step;
    const char* format;
};

// Time step and text pattern by the span shown (days), the first row whose limit holds.
void timeStepFor(double span, double frequency, double& step, QString& format)
{
    static const StepRow rows[] = {
        {1.0 / 1440, 10, "h:mm:ss"},   {2.0 / 1440, 30, "h:mm:ss"}, {9.9 / 1440, 60, "h:mm"},
        {19.9 / 1440, 120, "h:mm"},    {1.0 / 24, 300, "h:mm"},     {2.0 / 24, 600, "h:mm"},
        {8.0 / 24, 1800, "h:mm"},      {3, 3600, "h"},              {5, 7200, "h"},
    };
    for (const StepRow& r : rows) {
        // The old two-minute code (exactly 13) skips the five-minute step.
        if (r.step == 300 && frequency == 13)
            continue;
        if (r.spanAtMost >= span) {
            step = r.step;
            format = QString::fromLatin1(r.format);
            return;
        }
    }
    step = kNoTimeStep;
    format = QStringLiteral("h");
}

} // namespace

double XAxisLabels::dateOf(const XAxisView& v, int row) const
{
    if (row < 1 || size_t(row) > v.dates.size())
        return kMissingDate;
    return v.dates[size_t(row) - 1];
}

bool XAxisLabels::shownRows(const XAxisView& v, int& first, int& last) const
{
    if (!v.hasDataSources)
        return false;
    if (v.zoomMode && v.horzScrollPos > 0 && v.pointsInZoom > 0) {
        first = v.horzScrollPos;
        last = v.horzScrollPos + v.pointsInZoom - 1;
    } else {
        first = 1;
        last = v.points;
    }
    const int n = v.numberRows;
    last = std::min(last, v.lastBarInProgress ? n + 1 : n);
    if (first > n)
        first = 1;
    if (first < 1 || last < 1)
        return false;
    // Missing dates at the ends are skipped, leaving at least two rows.
    while (dateOf(v, first) == kMissingDate && first < last - 1)
        ++first;
    while (dateOf(v, last) == kMissingDate && first < last - 1)
        --last;
    return true;
}

double XAxisLabels::fullPassSetup(const XAxisView& v, int first, int last, bool& yearTitle)
{
    XAxisInfo& x = info_;
    pass_.cleared = true;
    pass_.firstTouched = 0;
    marks_.clear();
    x.LabelCount = 0;

    double span = dateOf(v, last) - dateOf(v, first);
    if (span <= 5) {
        // Overnight gaps out: the span becomes the time covered within the shown days.
        x.LastDate = dateOf(v, first);
        for (int i = first + 1; i <= last; ++i) {
            const double d = dateOf(v, i);
            if (!usable(d))
                continue;
            if (dayOf(d) != dayOf(x.LastDate))
                span -= d - x.LastDate;
            x.LastDate = d;
        }
    }
    timeStepFor(span, v.frequency, x.TimeStep, x.TimeFormat);

    x.ShowTimeLabels = span <= 5;
    x.DayLines = v.frequency > 6 ? span <= 15 : span <= 20;
    x.WeekLines = span <= 105;
    x.MonthLines = span <= 600;
    x.SingleDayView = dayOf(dateOf(v, first)) == dayOf(dateOf(v, last));

    // A control without width shows nothing: every mark keeps its text.
    int32_t spacing = 0;
    if (v.widthPixels > 0)
        spacing = rt::CLng(float(last - first) / (v.widthPixels / kTextPixels));
    x.DateTextSpacing = x.TimeTextSpacing = spacing;
    x.DateTextCounter = x.DateTextSpacing;
    x.TimeTextCounter = x.TimeTextSpacing;

    // Longer views leave the years to the marks.
    yearTitle = span <= 600;

    if (first > 1) {
        const double before = dateOf(v, first - 1);
        if (usable(before)) {
            x.LastDate = before;
            x.LastSeconds = secondsOfDay(before);
        }
    }
    return span;
}

void XAxisLabels::remake(const XAxisView& v, bool rowAdded)
{
    CORV_PROC("Graph_Window", "zzz_Graph_Remake_XAxis");
    pass_ = Pass{};
    int first = 0, last = 0;
    if (!shownRows(v, first, last))
        return;

    double span = 1;
    bool yearTitle = false;
    if (rowAdded && info_.TimeStep > 0) {
        if (last < v.points - 1)
            return;
        if (last == v.points - 1)
            ++last;
        first = last;
        pass_.firstTouched = marks_.size();
    } else {
        span = fullPassSetup(v, first, last, yearTitle);
    }
    pass_.wrote = true;

    double titleDate = 0;
    QString longDateTitle;
    for (int i = first; i <= last; ++i)
        markRow(v, i, span, titleDate, longDateTitle);

    if (!longDateTitle.isEmpty() && pass_.cleared)
        title_ = longDateTitle;
    else if (titleDate > 0 && yearTitle)
        title_ = rt::FormatDate(titleDate, QStringLiteral("yyyy")) + QStringLiteral("||");
    else
        title_ = QStringLiteral("||");
}

void XAxisLabels::markRow(const XAxisView& v, int row, double span, double& titleDate, QString& longDateTitle)
{
    XAxisInfo& x = info_;
    const double d = dateOf(v, row);
    if (usable(d)) {
        const int32_t s = secondsOfDay(d);
        if (x.LabelCount == 0)
            titleDate = d;
        if (dayOf(d) != dayOf(x.LastDate) && x.LastDate != 0) {
            // A time text just before a day boundary gives way to it.
            if (x.RowsSinceTimeMark < x.TimeTextSpacing && x.LabelCount > 0) {
                marks_[size_t(x.LabelCount) - 1].text.clear();
                touch(size_t(x.LabelCount) - 1);
            }
            markNewDay(d, row, v.frequency);
        } else if ((x.ShowTimeLabels && std::trunc(s / x.TimeStep) != std::trunc(x.LastSeconds / x.TimeStep)) ||
                   span == 0) {
            XAxisMark& m = addMark(row, kXMarkTick);
            if (x.SingleDayView) {
                // A view of one day names the day in the bottom title.
                longDateTitle = rt::FormatDate(dayOf(d), QStringLiteral("Long Date")) + QStringLiteral("||");
                x.SingleDayView = false;
            }
            if (x.TimeTextCounter >= x.TimeTextSpacing) {
                m.text = QStringLiteral("|h") + rt::FormatDate(d, x.TimeFormat);
                m.type = kXMarkGridLine;
                x.TimeTextCounter = 0;
            }
            x.RowsSinceTimeMark = 0;
        } else if (x.DayLines && s / 3600 != x.LastSeconds / 3600) {
            addMark(row, kXMarkTick);
            x.RowsSinceTimeMark = 0;
        }
        x.LastDate = d;
        x.LastSeconds = s;
    }
    // A row without a date gets no mark but counts as examined.
    ++x.RowsSinceTimeMark;
    ++x.DateTextCounter;
    ++x.TimeTextCounter;
}

void XAxisLabels::markNewDay(double d, int row, double frequency)
{
    XAxisInfo& x = info_;
    const double boundary = row - 0.5;
    const bool yearChanged = rt::Year(d) != rt::Year(x.LastDate);
    const bool monthChanged = rt::Month(d) != rt::Month(x.LastDate);
    if (yearChanged && !x.MonthLines) {
        dateText(addMark(boundary, kXMarkGridLine), d, QStringLiteral("yyyy"));
    } else if (monthChanged && x.MonthLines && !x.WeekLines) {
        XAxisMark& m = frequency > 4 ? addMark(boundary, kXMarkGridLine) : addMark(row, kXMarkTick);
        dateText(m, d, QStringLiteral("mmm"));
        if (yearChanged && frequency <= 4)
            addMark(boundary, kXMarkGridLine);
    } else if (monthChanged && !x.MonthLines) {
        addMark(boundary, kXMarkTick);
    } else if (rt::Weekday(d) < rt::Weekday(x.LastDate) && x.WeekLines) {
        XAxisMark& m = frequency > 6 ? addMark(boundary, kXMarkGridLine) : addMark(row, kXMarkTick);
        dateText(m, d, QStringLiteral("mmm d"));
        if (frequency > 6 && x.DayLines)
            addMark(boundary, kXMarkGridLine);
        monthSeparator(d, row, frequency);
    } else if (x.DayLines) {
        XAxisMark& m = frequency > 6 ? addMark(boundary, kXMarkGridLine) : addMark(row, kXMarkTick);
        dateText(m, d, QStringLiteral("mmm d"));
        monthSeparator(d, row, frequency);
    } else if (x.WeekLines) {
        XAxisMark& m = addMark(frequency > 6 ? boundary : row, kXMarkTick);
        if (frequency <= 5)
            dateText(m, d, QStringLiteral("mmm d"));
        monthSeparator(d, row, frequency);
    }
}

void XAxisLabels::monthSeparator(double d, int row, double frequency)
{
    if (rt::Month(d) != rt::Month(info_.LastDate) && info_.MonthLines && (frequency == 6 || frequency == 5))
        addMark(row - 0.5, kXMarkGridLine);
}

XAxisMark& XAxisLabels::addMark(double position, int type)
{
    if (info_.LabelCount >= kMaxMarks)
        err::raise(6);
    const size_t index = size_t(info_.LabelCount);
    if (marks_.size() <= index)
        marks_.resize(index + 1);
    marks_[index] = XAxisMark{position, type, QString()};
    touch(index);
    ++info_.LabelCount;
    return marks_[index];
}

void XAxisLabels::dateText(XAxisMark& mark, double d, const QString& pattern)
{
    if (info_.DateTextCounter >= info_.DateTextSpacing) {
        mark.text = QStringLiteral("|h") + rt::FormatDate(d, pattern);
        info_.DateTextCounter = 0;
    }
}

void XAxisLabels::touch(size_t index)
{
    pass_.firstTouched = std::min(pass_.firstTouched, index);
}

void XAxisLabels::writeTo(graph::GraphSurface& control) const
{
    if (!pass_.wrote)
        return;
    if (pass_.cleared) {
        control.setVertLineAnnotation(-1, 0);
        control.setVertLineAnnotationType(-1, 0);
        control.setVertLineAnnotationText(-1, QStringLiteral("0"));
    }
    for (size_t i = pass_.firstTouched; i < marks_.size(); ++i) {
        const int index = int(i);
        control.setVertLineAnnotation(index, marks_[i].position);
        control.setVertLineAnnotationType(index, marks_[i].type);
        control.setVertLineAnnotationText(index, marks_[i].text);
    }
    control.setMultiBottomTitles(0, title_);
}

} // namespace corv
