#pragma once
// A thin raised strip between two views of the chart window that the user drags: with a mouse
// button held, each move reports the pointer's position in the strip's own coordinates, in twips
// from its top-left corner (the window lays its views out again at once). Moving over the strip
// without a button reports nothing.

#include <QFrame>

namespace corv {

class SplitStrip : public QFrame {
    Q_OBJECT
public:
    // vertical: a strip between side-by-side views (dragged left and right).
    SplitStrip(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void dragged(double xTwips, double yTwips);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace corv
