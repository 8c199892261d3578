#include "data/TextLayout.h"

#include "data/TextDateConvert.h"
#include "data/TextRowParser.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"

#include <array>
#include <cmath>
#include <limits>

namespace corv::ASCII {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Step 2 and 3: the first candidate whose largest count is above 0 and is reached on more than
// three quarters of the rows wins.
bool chooseDelimiter(TextLayout& layout, const QStringList& rows, std::int32_t n, const QString& listSeparator)
{
    const QString candidates[4] = {listSeparator, QStringLiteral("\t"), QStringLiteral(" "), QStringLiteral(",")};
    std::array<std::int32_t, 4> largest{}, rowsWithLargest{};
    for (std::int32_t r = 2; r <= n; ++r) {
        for (int k = 0; k < 4; ++k) {
            const std::int32_t count = zzz_ASCII_Delimeter_Occurences(rows.at(r - 1), candidates[k]);
            if (count <= 0)
                continue;
            if (count > largest[k]) {
                largest[k] = count;
                rowsWithLargest[k] = 1;
            } else if (count == largest[k]) {
                ++rowsWithLargest[k];
            }
        }
    }
    layout.ForceUSNumberFormat = 0;
    for (int k = 0; k < 4; ++k) {
        if (rowsWithLargest[k] > 0.75 * n && largest[k] > 0) {
            layout.delimeter = candidates[k];
            if (k == 3)
                layout.ForceUSNumberFormat = -1;
            return true;
        }
    }
    return false;
}

// Step 6: title rows give the symbol and the name.
void titleRows(TextLayout& layout, const QStringList& rows, std::int32_t n, const QString& FileName)
{
    std::vector<QString> fields;
    auto nonEmpty = [&](std::int32_t r, QString& first) {
        const QString text = r <= n ? rows.at(r - 1) : QString();
        const std::int32_t count = zzz_ASCII_Row_Parse_Text(text, fields, 256, layout.delimeter);
        first = fields.empty() ? QString() : fields[0];
        if (count < 0)
            return -1;
        std::int32_t k = 0;
        for (const QString& f : fields)
            if (!f.isEmpty())
                ++k;
        return k;
    };
    QString title1, title2;
    const std::int32_t n1 = nonEmpty(1, title1);
    const std::int32_t n2 = nonEmpty(2, title2);
    if (n1 == 1 && n2 == 1) {
        layout.Symbol = title1;
        layout.name = title2;
        layout.label_row = 3;
    } else if (n1 == 1) {
        layout.name = title1;
        layout.label_row = 2;
    } else {
        layout.name = FileName;
        layout.label_row = 1;
    }
    layout.first_data_row = layout.label_row + 1;
}

// Step 7 and 8: the label row holding "DATE", from the first label row tried up to row 10.
void findLabels(TextLayout& layout, const QStringList& rows, std::int32_t n)
{
    layout.date_column = 0;
    layout.time_column = 0;
    std::vector<QString> fields;
    const std::int32_t cols = std::min(layout.number_columns, kLayoutMaxLabels);
    while (layout.date_column == 0 && layout.label_row <= 10) {
        const QString text = layout.label_row <= n ? rows.at(layout.label_row - 1) : QString();
        zzz_ASCII_Row_Parse_Text(text, fields, 256, layout.delimeter);
        layout.column_labels.assign(std::size_t(kLayoutMaxLabels), QString());
        for (std::size_t k = 0; k < fields.size(); ++k)
            layout.column_labels[k] = fields[k];
        for (std::int32_t c = 1; c <= cols; ++c) {
            QString& label = layout.column_labels[std::size_t(c - 1)];
            if (label.isEmpty())
                label = QStringLiteral("Column #") + QString::number(c);
            label = label.trimmed();
        }
        for (std::int32_t c = 1; c <= cols && layout.date_column == 0; ++c)
            if (layout.column_labels[std::size_t(c - 1)].toUpper() == QLatin1String("DATE"))
                layout.date_column = c;
        if (layout.date_column == 0) {
            ++layout.label_row;
            ++layout.first_data_row;
        }
    }
    for (std::int32_t c = 1; c <= cols && layout.time_column == 0; ++c)
        if (layout.column_labels[std::size_t(c - 1)].toUpper() == QLatin1String("TIME"))
            layout.time_column = c;
}

bool isSixDigitText(const QString& t)
{
    if (t.size() != 6)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Step 13: year-first six-digit dates when their steps add up to no more than the regional
// reading's. A six-digit text that one of the readings cannot form is passed over.
bool sixDigitYearFirst(const std::vector<QString>& raw, const std::vector<double>& dates)
{
    const double today = rt::Date();
    double yymmddSum = 0, regionalSum = 0, yymmddSum2 = 0, regionalSum2 = 0;
    bool havePrevious = false;
    double prevYearFirst = 0, prevRegional = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (std::isnan(dates[i]) || !isSixDigitText(raw[i]))
            continue;
        const QString& t = raw[i];
        double regional = 0;
        const std::optional<double> yearFirstOk = err::tryRun(
            [&] { return rt::DateSerial(t.mid(0, 2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt()); });
        if (!yearFirstOk || !readsAsDate(t.mid(0, 2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4, 2), regional))
            continue;
        const double yearFirst = *yearFirstOk;
        if (havePrevious) {
            yymmddSum += std::fabs(yearFirst - prevYearFirst);
            regionalSum += std::fabs(regional - prevRegional);
            yymmddSum2 += today - yearFirst;
            regionalSum2 += today - regional;
        }
        havePrevious = true;
        prevYearFirst = yearFirst;
        prevRegional = regional;
    }
    return ((yymmddSum > 0 && regionalSum > 0)
            || (yymmddSum == 0 && regionalSum == 0 && regionalSum2 < 0 && yymmddSum2 > 0))
        && yymmddSum <= regionalSum;
}

double dateOf(const QString& raw, std::int32_t ForceUSNumberFormat, bool YYMMDDflag)
{
    QString t = raw;
    const std::optional<double> v = zzz_vrn_cvdate(t, ForceUSNumberFormat, YYMMDDflag);
    return v ? *v : kNaN;
}

} // namespace

std::int32_t zzz_ASCII_Delimeter_Occurences(const QString& text, const QString& delimeter)
{
    CORV_PROC("ASCII", "zzz_ASCII_Delimeter_Occurences");
    const qsizetype len = text.size();
    if (len == 0 || len > 100000 || delimeter.isEmpty())
        return 0;
    // 1-based positions as the rules give them; QString indexes are one less.
    qsizetype p = 0;
    std::int32_t count = -1;
    do {
        if (p < len && text.at(p) == QLatin1Char('"')) {
            const qsizetype q = text.indexOf(QLatin1Char('"'), p + 1);
            if (q >= 0)
                p = q + 1;
        }
        const qsizetype d = text.indexOf(delimeter, p);
        p = d < 0 ? 0 : d + 1;
        ++count;
    } while (p > 0 && p < len);
    return count;
}

double zzz_determine_column_frequency(std::int32_t num_rows, const std::vector<double>& date_array,
                                      const std::vector<double>& time_array)
{
    CORV_PROC("ASCII", "zzz_determine_column_frequency");
    std::array<std::int32_t, 28> counter{};
    num_rows = std::min<std::int32_t>(num_rows, std::int32_t(date_array.size()));
    auto timeAt = [&](std::int32_t i) { return std::size_t(i) < time_array.size() ? time_array[std::size_t(i)] : kNaN; };
    for (std::int32_t i = 1; i < num_rows; ++i) {
        const double d0 = date_array[std::size_t(i - 1)], d1 = date_array[std::size_t(i)];
        if (std::isnan(d0) || std::isnan(d1) || !rt::isValidDateSerial(d0) || !rt::isValidDateSerial(d1))
            continue;
        const double dayStep = std::fabs(rt::DatePart(d1) - rt::DatePart(d0));
        if (dayStep == 1) {
            ++counter[6];
        } else if (dayStep == 7) {
            ++counter[5];
        } else if (dayStep >= 28 && dayStep <= 31) {
            ++counter[4];
        } else if (dayStep >= 350 && dayStep <= 370) {
            ++counter[2];
        } else if (dayStep == 0) {
            double step = 0;
            const double t0 = timeAt(i - 1), t1 = timeAt(i);
            if (!std::isnan(t0) && !std::isnan(t1))
                step = rt::roundHalfEven((t1 - t0) * 24 * 60 * 60);
            if (step == 0)
                step = double(std::llabs(rt::DateDiff(QStringLiteral("s"), d0, d1)));
            if (step >= 0 && step <= 3600) {
                static constexpr struct { int seconds, code; } table[] = {
                    {3600, 7}, {1800, 8}, {1200, 9}, {900, 10}, {600, 11}, {300, 12}, {120, 13},
                    {60, 14},  {30, 15},  {20, 16},  {15, 17},  {10, 18}, {5, 19},   {2, 20},
                };
                int code = 27;
                for (const auto& row : table)
                    if (step == row.seconds)
                        code = row.code;
                ++counter[std::size_t(code)];
            }
        } else {
            ++counter[1];
        }
    }
    int winner = 1;
    for (int code = 2; code <= 27; ++code)
        if (counter[std::size_t(code)] >= 0.2 * num_rows
            && (counter[std::size_t(code)] >= counter[std::size_t(winner)] || winner == 1))
            winner = code;
    if (winner == 1 && counter[6] > 0)
        winner = 6;
    if (winner == 27 && counter[14] > 3)
        winner = 14;
    if (counter[std::size_t(winner)] < 1)
        return num_rows == 1 ? 6.0 : 0.0;
    if (winner == 7)
        return QORTEX1::FrequencyNew_Create(QORTEX1::kFreqMinutes, 60);
    return QORTEX1::FrequencyNew_ConvertOldFrequency(winner);
}

bool ASCII_Setup(TextLayout& layout, const QStringList& file_row, const QString& FileName,
                 const QString& listSeparator)
{
    CORV_PROC("ASCII", "ASCII_Setup");
    const std::int32_t n = std::int32_t(std::min<qsizetype>(file_row.size(), kLayoutMaxRows));
    layout.column_labels.assign(std::size_t(kLayoutMaxLabels), QString());
    if (!chooseDelimiter(layout, file_row, n, listSeparator))
        return false;
    layout.number_columns = 0;
    for (std::int32_t r = 1; r <= n; ++r)
        layout.number_columns
            = std::max(layout.number_columns, zzz_ASCII_Delimeter_Occurences(file_row.at(r - 1), layout.delimeter) + 1);
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    layout.Symbol = dot >= 0 ? FileName.left(dot) : FileName;
    titleRows(layout, file_row, n, FileName);
    findLabels(layout, file_row, n);
    if (layout.date_column == 0)
        return false;
    if (layout.number_columns > kLayoutMaxLabels)
        return false; // wider than the labels the layout keeps

    // Steps 10 to 12: dates and times of the data rows.
    const std::int32_t m = std::max(0, n - layout.label_row);
    std::vector<QString> raw(static_cast<std::size_t>(m));
    std::vector<double> dates(std::size_t(m), kNaN), times(std::size_t(m), kNaN);
    for (std::int32_t i = 1; i <= m; ++i) {
        const QString& row = file_row.at(layout.first_data_row + i - 2);
        raw[std::size_t(i - 1)] = zzz_ASCII_Column_Parse(layout.date_column, row, layout.delimeter);
        dates[std::size_t(i - 1)] = dateOf(raw[std::size_t(i - 1)], layout.ForceUSNumberFormat, false);
        if (layout.time_column > 0) {
            QString t = zzz_ASCII_Column_Parse(layout.time_column, row, layout.delimeter);
            const std::optional<double> v = zzz_vrn_cvtime(t, layout.ForceUSNumberFormat);
            times[std::size_t(i - 1)] = v ? *v : kNaN;
        }
    }
    for (double d : dates) {
        if (!std::isnan(d)) {
            layout.startdate = float(d);
            break;
        }
    }
    layout.YYMMDDflag = sixDigitYearFirst(raw, dates);
    if (layout.YYMMDDflag)
        for (std::int32_t i = 0; i < m; ++i)
            dates[std::size_t(i)] = dateOf(raw[std::size_t(i)], layout.ForceUSNumberFormat, true);
    layout.frequency = zzz_determine_column_frequency(m, dates, times);
    return layout.frequency != 0;
}

} // namespace corv::ASCII
