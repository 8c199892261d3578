#include "core/helpers/Progress.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/ui/Cursor.h"
#include "core/ui/Pump.h"

#include "core/AppContext.h"

#include <algorithm>
#include <cmath>

namespace corv {

namespace {

constexpr double kDaySeconds = 86400;
// The estimate of the time remaining is worked out at most once a second while the percentage
// stays the same.
constexpr double kEstimateInterval = 1.0 / kDaySeconds;

} // namespace

void ProgressObject::addView(const std::shared_ptr<ProgressView>& view)
{
    views_.push_back(view);
}

void ProgressObject::removeView(const ProgressView* view)
{
    std::erase_if(views_, [view](const std::weak_ptr<ProgressView>& w) {
        const auto v = w.lock();
        return !v || v.get() == view;
    });
}

template <class F>
void ProgressObject::tell(F&& call)
{
    // A copy: a view may add or remove views while it is told.
    const auto views = views_;
    bool gone = false;
    for (const auto& w : views) {
        if (const auto v = w.lock())
            call(*v);
        else
            gone = true;
    }
    if (gone)
        std::erase_if(views_, [](const std::weak_ptr<ProgressView>& w) { return w.expired(); });
}

bool ProgressObject::setPercent(int32_t percent)
{
    if (percent == percent_)
        return false;
    percent_ = percent;
    tell([percent](ProgressView& v) { v.progressPercent(percent); });
    return true;
}

void ProgressObject::setTimeRemaining(const QString& text)
{
    if (text == timeRemaining_)
        return;
    timeRemaining_ = text;
    tell([&text](ProgressView& v) { v.progressTimeRemaining(text); });
}

void ProgressObject::ShowPercent(const QString& caption)
{
    shown_ = true;
    cancel_ = false;
    percent_ = 0;
    caption_ = caption;
    timeRemaining_.clear();
    lastEstimate_ = -1;
    tell([&caption](ProgressView& v) { v.progressShown(caption); });
}

void ProgressObject::UpdatePercent(int16_t& percent)
{
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    setPercent(percent);
}

void ProgressObject::HidePercent()
{
    if (!shown_)
        return;
    shown_ = false;
    tell([](ProgressView& v) { v.progressHidden(); });
}

void ProgressObject::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    if (shown_)
        tell([&caption](ProgressView& v) { v.progressCaption(caption); });
}

int32_t ProgressObject::setProgress(float AllNum, float AllTotal, bool ShowTimeFlag, double TrainingStartTimeStamp)
{
    float exact = 0;
    const int32_t whole = wholePercent(AllNum, AllTotal, &exact);
    const bool changed = setPercent(whole);
    if (!ShowTimeFlag) {
        lastEstimate_ = -1;
        setTimeRemaining(QString());
    } else {
        const double now = rt::Clock::current().now();
        if (changed || lastEstimate_ < 0 || std::abs(now - lastEstimate_) >= kEstimateInterval) {
            lastEstimate_ = now;
            setTimeRemaining(estimateText(exact, whole, TrainingStartTimeStamp, now));
        }
    }
    return changed ? whole : -1;
}

int32_t ProgressObject::wholePercent(float AllNum, float AllTotal, float* exact)
{
    float percent = AllTotal == 0 ? 100.0f : AllNum * 100.0f / AllTotal;
    if (percent > 100)
        percent = 100;
    else if (!(percent >= 0))
        percent = 0;
    if (exact)
        *exact = percent;
    return (percent >= 99.5f && percent < 100) ? 99 : rt::CLng(percent);
}

QString ProgressObject::estimateText(float exact, int32_t whole, double TrainingStartTimeStamp, double now)
{
    const double elapsed = now - TrainingStartTimeStamp;
    if (elapsed < 15 / kDaySeconds && whole < 10)
        return QString();
    const double timeremaining = exact > 0 ? (100 - double(exact)) * elapsed / exact : elapsed;
    return QORTEX1::timeRemainingText(timeremaining);
}

ProgressObject& programProgress()
{
    return AppContext::current().state<ProgressObject>();
}

} // namespace corv

namespace corv::QORTEX1 {

int16_t HourGlassBegin()
{
    CORV_PROC("QORTEX1", "HourGlassBegin");
    const int16_t old = int16_t(ui::mousePointer());
    ui::setMousePointer(ui::vbHourglass);
    return old;
}

void HourGlassEnd(int16_t oldmousepointer)
{
    CORV_PROC("QORTEX1", "HourGlassEnd");
    if (ui::mousePointer() == oldmousepointer)
        return;
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(oldmousepointer);
}

void DoEventsLog(const QString& RoutineName)
{
    CORV_PROC("QORTEX1", "DoEventsLog");
    ui::doEventsLog(RoutineName);
}

void VrnDoevents(const QString& ProcedureName, bool OnErrorResumeNextFlag)
{
    CORV_PROC("QORTEX1", "VrnDoevents");
    ui::throttledDoEvents(ProcedureName, OnErrorResumeNextFlag);
}

QString timeRemainingText(double timeremaining)
{
    CORV_PROC("QORTEX1", "timeRemainingText");
    auto n = [](double v) { return QString::number(qint64(v)); };
    QString text = QStringLiteral("Approximately ");
    const double days = std::trunc(timeremaining);
    const double hours = (timeremaining - days) * 24;
    if (days >= 1) {
        text += days == 1 ? QStringLiteral("1 day ") : n(days) + QStringLiteral(" days ");
        const double hrs = std::trunc(hours) + 1;
        text += hrs == 1 ? QStringLiteral("1 hr ") : n(hrs) + QStringLiteral(" hrs ");
    } else {
        const double hrs = std::trunc(hours);
        const double minutes = (hours - hrs) * 60;
        if (hrs >= 1) {
            text += hrs == 1 ? QStringLiteral("1 hr ") : n(hrs) + QStringLiteral(" hrs ");
            const double mins = 5 * std::trunc(std::trunc(minutes) / 5) + 5;
            text += n(mins) + QStringLiteral(" mins ");
        } else {
            const double mins = std::trunc(minutes);
            const double seconds = (minutes - mins) * 60;
            if (mins > 15) {
                text += n(5 * std::trunc(mins / 5) + 5) + QStringLiteral(" mins ");
            } else if (mins >= 2) {
                text += n(mins + 1) + QStringLiteral(" mins ");
            } else {
                const double secs = 10 * std::trunc(std::trunc(seconds) / 10) + 10;
                if (mins == 1)
                    text += QStringLiteral("1 min ");
                text += n(secs) + QStringLiteral(" secs ");
            }
        }
    }
    return text + QStringLiteral("remaining");
}

bool PercentCompleteView::showPercent(int32_t percent)
{
    if (panel_.floodPercent() == percent)
        return false;
    panel_.setFloodPercent(percent);
    const int32_t color = percent > 50 ? 0xFFFFFF : 0;
    if (panel_.foreColor() != color)
        panel_.setForeColor(color);
    panel_.refresh();
    return true;
}

void PercentCompleteView::progressTimeRemaining(const QString& text)
{
    if (label_.caption() != text)
        label_.setCaption(text);
}

int32_t UpdatePercentComplete(float AllNum, float AllTotal, bool ShowTimeFlag, double TrainingStartTimeStamp,
                              PercentPanel& Progress_Panel, CaptionLabel& TimeRemainingLabel)
{
    CORV_PROC("QORTEX1", "UpdatePercentComplete");
    float exact = 0;
    const int32_t wholepercent = ProgressObject::wholePercent(AllNum, AllTotal, &exact);
    PercentCompleteView view(Progress_Panel, TimeRemainingLabel);
    const bool changed = view.showPercent(wholepercent);
    view.progressTimeRemaining(ShowTimeFlag ? ProgressObject::estimateText(exact, wholepercent, TrainingStartTimeStamp,
                                                                           rt::Clock::current().now())
                                            : QString());
    return changed ? wholepercent : -1;
}

int32_t getOSVersion()
{
    CORV_PROC("QORTEX1", "getOSVersion");
    return 2;
}

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

void ClearErrorFlag()
{
    ui::clearFloatingPointFlags();
}

} // namespace corv::Qortex2
