#pragma once
// The one way a chart asks its graph control to redraw.
//
// Whole-image actions go straight to the control. Requests of the live updates to repaint a few
// points become the control's partial image reset; every 5000th of them rebuilds the whole image
// instead and counting starts again. While the user places a new drawing, the drawing's rubber
// band (painted by inverting pixels) is taken off before the image is rebuilt and painted again
// after an invalidation, so that it survives the redraw.
//
// Every step leaves a breadcrumb on the error-title stack naming the action and the caller.

#include <QString>

#include <cstdint>

namespace corv::graph {
class GraphSurface;
}

namespace corv {

// Action codes of the gate (the control's redraw actions, and -1 for a partial repaint).
enum RedrawAction : int {
    kRedrawPoints = -1,         // repaint numpoints points from startpoint
    kReinitializeResetImage = 0,
    kReinitialize = 1,
    kResetImage = 2,
    kInvalidateRect = 3,
    kLaunchMaximize = 4,
};

// What the gate needs of its chart window.
class RedrawHost {
public:
    virtual ~RedrawHost() = default;
    // The drawing cursor mode is on and the points of a new drawing are being placed.
    virtual bool placingDrawing() const = 0;
    // Whether the rubber band of the drawing being placed is painted now.
    virtual bool rubberBandShown() const = 0;
    virtual void setRubberBandShown(bool shown) = 0;
    // Paints the rubber band when it is not shown, erases it when it is, and inverts the flag.
    virtual void toggleRubberBand() = 0;
    // One turn of the message loop under the routine's breadcrumb; may call the gate again.
    virtual void pumpMessages(const QString& routine) = 0;
};

class RedrawGate {
public:
    // Partial resets after which the whole image is rebuilt.
    static constexpr int32_t kPartialResetLimit = 5000;

    RedrawGate(graph::GraphSurface& control, RedrawHost& host) : control_(control), host_(host) {}

    // One redraw request: action as above; startpoint and numpoints matter only for
    // kRedrawPoints (callers pass 0 otherwise). caller names the requester in breadcrumbs.
    void SetPEactions(const QString& caller, int action, int32_t startpoint = 0, int32_t numpoints = 0);

    // Partial resets since the last full reset or the last action other than an invalidation.
    int32_t PartialResetCount() const { return partialResetCount_; }

private:
    void beforeAction(int action);
    void afterAction(int action);

    graph::GraphSurface& control_;
    RedrawHost& host_;
    int32_t partialResetCount_ = 0;
};

} // namespace corv
