#include "chart/RedrawGate.h"

#include "controls/GraphSurface.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"

namespace corv {

void RedrawGate::SetPEactions(const QString& caller, int action, int32_t startpoint, int32_t numpoints)
{
    CORV_PROC("Graph_Window", "SetPEactions");
    const QString tail = QString::number(action) + QLatin1Char(' ') + caller;
    err::TitleScope title(QStringLiteral("SetPEactionsA_") + tail);
    beforeAction(action);
    if (action == kRedrawPoints) {
        ++partialResetCount_;
        title.set(QStringLiteral("SetPEactionsB_") + tail + QStringLiteral(" PEpartialresetimage(") +
                  QString::number(startpoint) + QLatin1Char(',') + QString::number(numpoints) +
                  QStringLiteral(") .points=") + QString::number(control_.Points()) + QStringLiteral(" ResetCount=") +
                  QString::number(partialResetCount_) + QStringLiteral(" MaxCount=0"));
        if (partialResetCount_ < kPartialResetLimit) {
            control_.PEpartialresetimage(startpoint, numpoints);
        } else {
            control_.PEactions(kReinitializeResetImage);
            partialResetCount_ = 0;
        }
    } else {
        if (action != kInvalidateRect)
            partialResetCount_ = 0;
        title.set(QStringLiteral("SetPEactionsB_") + tail);
        control_.PEactions(action);
    }
    title.set(QStringLiteral("SetPEactionsC_") + tail);
    afterAction(action);
    title.set(QStringLiteral("SetPEactionsD_") + tail);
}

void RedrawGate::beforeAction(int action)
{
    if (!host_.placingDrawing())
        return;
    if (action == kRedrawPoints) {
        host_.pumpMessages(QStringLiteral("SetPEActions1"));
    } else if (action == kReinitializeResetImage || action == kResetImage) {
        host_.pumpMessages(QStringLiteral("SetPEActions2"));
        // The image is about to be rebuilt: the band comes off first, or the rebuild would
        // leave its inverted pixels behind.
        if (host_.rubberBandShown())
            host_.toggleRubberBand();
    }
}

void RedrawGate::afterAction(int action)
{
    if (action != kInvalidateRect || !host_.placingDrawing())
        return;
    // The invalidation painted over the band.
    host_.setRubberBandShown(false);
    host_.pumpMessages(QStringLiteral("SetPEActions3"));
    if (!host_.rubberBandShown())
        host_.toggleRubberBand();
}

} // namespace corv
