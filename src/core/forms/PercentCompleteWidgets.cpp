#include "core/forms/PercentCompleteWidgets.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>

namespace corv {

namespace {

constexpr const char* kForeColorProperty = "ForeColor";

QColor fromBgr(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

int32_t ProgressBarPanel::floodPercent() const
{
    return bar_ ? bar_->value() : 0;
}

void ProgressBarPanel::setFloodPercent(int32_t percent)
{
    if (!bar_)
        return;
    bar_->setRange(0, 100);
    bar_->setValue(percent);
}

int32_t ProgressBarPanel::foreColor() const
{
    return bar_ ? bar_->property(kForeColorProperty).toInt() : 0;
}

void ProgressBarPanel::setForeColor(int32_t color)
{
    if (!bar_)
        return;
    bar_->setProperty(kForeColorProperty, color);
    QPalette p = bar_->palette();
    p.setColor(QPalette::Text, fromBgr(color));
    p.setColor(QPalette::HighlightedText, fromBgr(color));
    bar_->setPalette(p);
}

void ProgressBarPanel::refresh()
{
    if (bar_)
        bar_->repaint();
}

QString LabelCaption::caption() const
{
    return label_ ? label_->text() : QString();
}

void LabelCaption::setCaption(const QString& text)
{
    if (label_)
        label_->setText(text);
}

ProgressBarView::ProgressBarView(QLabel* caption, QProgressBar* bar) : caption_(caption), bar_(bar)
{
    if (bar_)
        bar_->setRange(0, 100);
    progressHidden();
}

void ProgressBarView::progressShown(const QString& caption)
{
    progressCaption(caption);
    progressPercent(0);
    if (caption_)
        caption_->show();
    if (bar_)
        bar_->show();
}

void ProgressBarView::progressPercent(int32_t percent)
{
    if (!bar_ || bar_->value() == percent)
        return;
    bar_->setValue(percent);
    bar_->repaint();
}

void ProgressBarView::progressCaption(const QString& caption)
{
    if (caption_)
        caption_->setText(caption);
}

void ProgressBarView::progressHidden()
{
    if (caption_)
        caption_->hide();
    if (bar_)
        bar_->hide();
}

} // namespace corv
