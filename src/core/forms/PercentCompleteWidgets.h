#pragma once
// Progress shown in real widgets: the progress panel and the time-remaining label of a long run
// (a QProgressBar as the percent panel and a QLabel as the caption, for
// QORTEX1::UpdatePercentComplete and QORTEX1::PercentCompleteView), and the percent display of a
// status bar as a view of a progress object.

#include "core/helpers/Progress.h"

#include <QPointer>

class QLabel;
class QProgressBar;

namespace corv {

class ProgressBarPanel : public QORTEX1::PercentPanel {
public:
    explicit ProgressBarPanel(QProgressBar* bar) : bar_(bar) {}
    int32_t floodPercent() const override;
    void setFloodPercent(int32_t percent) override;
    // The colour of the percentage text (0x00BBGGRR).
    int32_t foreColor() const override;
    void setForeColor(int32_t color) override;
    void refresh() override;

private:
    QProgressBar* bar_;
};

class LabelCaption : public QORTEX1::CaptionLabel {
public:
    explicit LabelCaption(QLabel* label) : label_(label) {}
    QString caption() const override;
    void setCaption(const QString& text) override;

private:
    QLabel* label_;
};

// A caption label and a progress bar that show a progress object: both hidden until the progress
// is shown, the bar at the object's percentage (repainted at once when it changed), the label with
// its caption.
class ProgressBarView : public ProgressView {
public:
    ProgressBarView(QLabel* caption, QProgressBar* bar);
    void progressShown(const QString& caption) override;
    void progressPercent(int32_t percent) override;
    void progressCaption(const QString& caption) override;
    void progressHidden() override;

private:
    QPointer<QLabel> caption_;
    QPointer<QProgressBar> bar_;
};

} // namespace corv
