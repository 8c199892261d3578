#pragma once
// A redraw host for the chart tests and benchmarks.

#include "chart/RedrawGate.h"

namespace corv::test {

// A chart window with no drawing being placed, as the redraw gate sees it.
class NoDrawingHost : public RedrawHost {
public:
    bool placingDrawing() const override { return false; }
    bool rubberBandShown() const override { return false; }
    void setRubberBandShown(bool) override {}
    void toggleRubberBand() override {}
    void pumpMessages(const QString&) override {}
};

} // namespace corv::test
