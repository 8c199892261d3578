#include "dialogs/PercentBarObject.h"

#include "core/forms/PercentCompleteWidgets.h"
#include "core/helpers/Progress.h"

#include <QProgressBar>
#include <QStatusBar>

namespace corv {

PercentBarObject::PercentBarObject() = default;

PercentBarObject::~PercentBarObject() = default;

void PercentBarObject::attach(QStatusBar* bar)
{
    caption_ = new QLabel(bar);
    caption_->setObjectName(QStringLiteral("CaptionPanel"));
    bar->addWidget(caption_, 1);

    auto* percentCaption = new QLabel(bar);
    percentCaption->setObjectName(QStringLiteral("PercentCaption"));
    auto* percentBar = new QProgressBar(bar);
    percentBar->setObjectName(QStringLiteral("PercentBar"));
    bar->addPermanentWidget(percentCaption);
    bar->addPermanentWidget(percentBar);
    percent_ = std::make_shared<ProgressBarView>(percentCaption, percentBar);
    programProgress().addView(percent_);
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
