#pragma once
// The progress panel and the time-remaining label of a long run as real widgets: a QProgressBar
// as the percent panel and a QLabel as the caption, for QORTEX1::UpdatePercentComplete.

#include "core/helpers/Progress.h"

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

} // namespace corv
