#include "dialogs/PercentBarObject.h"

#include <QStatusBar>

namespace corv {

void PercentBarObject::attach(QStatusBar* bar)
{
    caption_ = new QLabel(bar);
    caption_->setObjectName(QStringLiteral("CaptionPanel"));
    bar->addWidget(caption_, 1);
}

void PercentBarObject::ShowCaption(const QString& text)
{
    if (!caption_)
        return;
    caption_->setText(text);
    caption_->repaint();
}

void PercentBarObject::HideCaption()
{
    if (caption_)
        caption_->clear();
}

QString PercentBarObject::caption() const
{
    return caption_ ? caption_->text() : QString();
}

} // namespace corv
