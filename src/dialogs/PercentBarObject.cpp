#include "dialogs/PercentBarObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/ui/Twips.h"
#include "dialogs/DialogSupport.h"

#include <QPalette>
#include <QStatusBar>

namespace corv {

namespace PercentBarRules {

QString escapeAmpersands(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

int32_t percentTextColor(int32_t percent)
{
    return percent > 50 ? 0xFFFFFF : 0;
}

} // namespace PercentBarRules

namespace {

// The text a panel shows for its caption: "&&" one ampersand, a single "&" marks the next letter.
QString shownText(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&');
            ++i;
            if (i < caption.size() && caption[i] != QLatin1Char('&'))
                out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

} // namespace

void CaptionPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    setText(shownText(caption));
}

PercentPanel::PercentPanel(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void PercentPanel::setForeColor(int32_t color)
{
    foreColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Text, dialogs::windowsColor(color));
    p.setColor(QPalette::HighlightedText, dialogs::windowsColor(color));
    setPalette(p);
}

// The reporter as a view of the program's progress object.
class PercentBarObject::View : public ProgressView {
public:
    explicit View(PercentBarObject& owner) : owner_(owner) {}
    void progressShown(const QString& caption) override { owner_.showSteps(caption); }
    void progressPercent(int32_t percent) override { owner_.percentSteps(percent); }
    void progressCaption(const QString& caption) override
    {
        if (owner_.LabelControl) {
            owner_.LabelControl->setCaption(PercentBarRules::escapeAmpersands(caption));
            owner_.LabelControl->repaint();
        }
    }
    void progressHidden() override { owner_.hideSteps(); }

private:
    PercentBarObject& owner_;
};

PercentBarObject::PercentBarObject() = default;

PercentBarObject::~PercentBarObject()
{
    if (view_)
        programProgress().removeView(view_.get());
}

void PercentBarObject::attach(QStatusBar* bar, QWidget* statusBar1)
{
    StatusPanel = new CaptionPanel(bar);
    StatusPanel->setObjectName(QStringLiteral("Status_Bar_Panel"));
    bar->addWidget(StatusPanel, 1);
    PanelControl = new PercentPanel(bar);
    PanelControl->setObjectName(QStringLiteral("Percent_Bar"));
    PanelControl->setFixedSize(ui::twipsToPixelsX(2850), ui::twipsToPixelsY(225));
    PanelControl->hide();
    LabelControl = new CaptionPanel(bar);
    LabelControl->setObjectName(QStringLiteral("Percent_Bar_Text"));
    LabelControl->setFixedSize(ui::twipsToPixelsX(2850), ui::twipsToPixelsY(195));
    LabelControl->hide();
    bar->addPermanentWidget(PanelControl);
    bar->addPermanentWidget(LabelControl);
    StatusBar1 = statusBar1;
    view_ = std::make_shared<View>(*this);
    programProgress().addView(view_);
}

void PercentBarObject::ShowPercent(const QString& caption)
{
    CORV_PROC("PercentBarObject", "ShowPercent");
    programProgress().ShowPercent(caption);
}

void PercentBarObject::UpdatePercent(int16_t Percent)
{
    CORV_PROC("PercentBarObject", "UpdatePercent");
    programProgress().UpdatePercent(Percent);
}

void PercentBarObject::HidePercent()
{
    CORV_PROC("PercentBarObject", "HidePercent");
    // Hiding also acts when no progress shows: the panels are hidden again and the saved
    // status text comes back.
    if (programProgress().shown())
        programProgress().HidePercent();
    else
        hideSteps();
}

void PercentBarObject::showSteps(const QString& caption)
{
    oldcaption = StatusPanel->caption();
    StatusPanel->setCaption(QString());
    PanelControl->setForeColor(0);
    PanelControl->setValue(0);
    PanelControl->show();
    if (StatusBar1)
        StatusBar1->hide();
    LabelControl->setCaption(PercentBarRules::escapeAmpersands(caption));
    LabelControl->show();
    PanelControl->repaint();
    LabelControl->repaint();
    StatusPanel->repaint();
}

void PercentBarObject::percentSteps(int32_t percent)
{
    if (!PanelControl || PanelControl->value() == percent)
        return;
    PanelControl->setValue(percent);
    const int32_t color = PercentBarRules::percentTextColor(percent);
    if (PanelControl->foreColor() != color)
        PanelControl->setForeColor(color);
    PanelControl->repaint();
}

void PercentBarObject::hideSteps()
{
    PanelControl->hide();
    LabelControl->setCaption(QString());
    LabelControl->hide();
    PanelControl->repaint();
    LabelControl->repaint();
    StatusPanel->setCaption(oldcaption);
    if (StatusBar1)
        StatusBar1->show();
    StatusPanel->repaint();
}

void PercentBarObject::ShowCaption(const QString& text)
{
    CORV_PROC("PercentBarObject", "ShowCaption");
    if (!StatusPanel || (PanelControl && PanelControl->isVisibleTo(PanelControl->parentWidget())))
        return;
    const QString status = QLatin1Char(' ') + PercentBarRules::escapeAmpersands(text);
    if (StatusPanel->caption() == status)
        return;
    StatusPanel->setCaption(status);
    StatusPanel->repaint();
}

void PercentBarObject::HideCaption()
{
    CORV_PROC("PercentBarObject", "HideCaption");
    if (!StatusPanel || StatusPanel->caption().isEmpty())
        return;
    StatusPanel->setCaption(QString());
    StatusPanel->repaint();
}

QString PercentBarObject::caption() const
{
    return StatusPanel ? StatusPanel->caption() : QString();
}

} // namespace corv
