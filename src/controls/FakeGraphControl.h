#pragma once
// A recording stand-in for the chart surface in headless tests of chart code: the same
// properties, library calls, conversions and hit tests as GraphControl (same base), a fixed
// client size, and a list of the library operations called (redraw actions, partial resets,
// picture copies, numeric-id writes, run writes of PEvsetEx, boxes filled onto the window) in
// order.

#include "controls/GraphSurface.h"

#include <QStringList>

namespace corv {

class FakeGraphControl : public graph::GraphSurface {
public:
    explicit FakeGraphControl(QSize client = QSize(800, 500)) : client_(client) {}

    QSize clientSize() const override { return client_; }
    void setClientSize(QSize s) { client_ = s; }

    // Operations in call order ("PEactions 2", "PEpartialresetimage 10 3", "PEvsetEx 3291 6 25",
    // "FillRect 10 20 20 30 0", ...).
    QStringList calls;
    // Number of times the image was asked to be rebuilt, and of repaints asked for.
    int imageResets = 0;
    int repaints = 0;
    int maximizeLaunches = 0;

protected:
    void record(const QString& op) override { calls << op; }
    void imageInvalidated() override { ++imageResets; }
    void overlayChanged() override { ++repaints; }
    void launchMaximized() override { ++maximizeLaunches; }

private:
    QSize client_;
};

} // namespace corv
