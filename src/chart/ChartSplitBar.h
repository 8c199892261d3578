#pragma once
// A split bar of the chart window: a thin raised strip between two views that the user drags.
// With a mouse button held, each move reports the pointer in the strip's own coordinates, in
// twips from its top-left corner; the window changes the views' proportion and lays them out
// again at once. Moving over the strip without a button reports nothing.

#include <QFrame>

#include <functional>

namespace corv {

class ChartSplitBar : public QFrame {
public:
    ChartSplitBar(Qt::Orientation orientation, QWidget* parent);
    Qt::Orientation orientation() const { return orientation_; }

    // buttons: the run time's button bits (1 left, 2 right, 4 middle); x, y in twips.
    std::function<void(int buttons, double x, double y)> moved;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    Qt::Orientation orientation_;
};

} // namespace corv
