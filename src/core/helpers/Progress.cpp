#include "core/helpers/Progress.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/ui/Cursor.h"
#include "core/ui/Pump.h"

#include <cmath>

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

int32_t UpdatePercentComplete(float AllNum, float AllTotal, bool ShowTimeFlag,
                              double TrainingStartTimeStamp, PercentPanel& Progress_Panel,
                              CaptionLabel& TimeRemainingLabel)
{
    CORV_PROC("QORTEX1", "UpdatePercentComplete");
    int32_t result = -1;
    float percent = AllTotal == 0 ? 100.0f : AllNum * 100.0f / AllTotal;
    if (percent > 100)
        percent = 100;
    else if (!(percent >= 0))
        percent = 0;
    const int32_t wholepercent = (percent >= 99.5f && percent < 100) ? 99 : rt::CLng(percent);

    if (Progress_Panel.floodPercent() != wholepercent) {
        Progress_Panel.setFloodPercent(wholepercent);
        const int32_t color = wholepercent > 50 ? 0xFFFFFF : 0;
        if (Progress_Panel.foreColor() != color)
            Progress_Panel.setForeColor(color);
        Progress_Panel.refresh();
        result = wholepercent;
    }

    auto clearLabel = [&TimeRemainingLabel] {
        if (!TimeRemainingLabel.caption().isEmpty())
            TimeRemainingLabel.setCaption(QString());
    };
    if (!ShowTimeFlag) {
        clearLabel();
        return result;
    }
    const double elapsed = rt::Clock::current().now() - TrainingStartTimeStamp;
    if (elapsed < 1.0 / 5760 && wholepercent < 10) {
        clearLabel();
        return result;
    }
    const double timeremaining = percent > 0 ? (100 - double(percent)) * elapsed / percent : elapsed;
    const QString text = timeRemainingText(timeremaining);
    if (TimeRemainingLabel.caption() != text)
        TimeRemainingLabel.setCaption(text);
    return result;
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
