#pragma once
// The status area's reporter: the percent bar with its caption while long work runs, and the
// status text between steps.
//
// Long work reports through the program's progress object (core/helpers/Progress.h); the percent
// bar and its caption are a view of it. ShowPercent, UpdatePercent and HidePercent of the
// reporter drive that object. Every change is followed by an immediate repaint of the panel that
// changed, and nothing is repainted when nothing changed, so progress shows during work that
// does not pump messages.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QString>

#include <cstdint>
#include <memory>

class QStatusBar;

namespace corv {

// The reporter's rules, without widgets.
namespace PercentBarRules {
// Every "&" doubled, so that a panel caption shows it literally.
QString escapeAmpersands(const QString& text);
// The bar's percentage text colour: white above 50, else black (0x00BBGGRR).
int32_t percentTextColor(int32_t percent);
} // namespace PercentBarRules

// A 3-D panel's caption: a single "&" marks an access key, "&&" shows one ampersand.
class CaptionPanel : public QLabel {
public:
    explicit CaptionPanel(QWidget* parent = nullptr) : QLabel(parent) {}
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

private:
    QString caption_;
};

// The percent bar: a bar with its percentage as text in a colour of its own.
class PercentPanel : public QProgressBar {
public:
    explicit PercentPanel(QWidget* parent = nullptr);
    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t color);

private:
    int32_t foreColor_ = 0;
};

class PercentBarObject {
public:
    PercentBarObject();
    ~PercentBarObject();

    // Makes the status area's panels in a status bar and wires the reporter to them: the status
    // text over the bar's width, the percent bar and its caption (hidden), and `statusBar1` (the
    // right-hand status bar of the chart windows' cursor read-outs) when one is given.
    void attach(QStatusBar* bar, QWidget* statusBar1 = nullptr);

    void ShowPercent(const QString& caption);
    void HidePercent();
    void UpdatePercent(int16_t Percent);
    void ShowCaption(const QString& text);
    void HideCaption();
    // The status text as the panel holds it (ampersands doubled).
    QString caption() const;

    QPointer<PercentPanel> PanelControl;
    QPointer<CaptionPanel> LabelControl;
    QPointer<CaptionPanel> StatusPanel;
    QPointer<QWidget> StatusBar1;

private:
    class View;
    friend class View;
    void showSteps(const QString& caption);
    void percentSteps(int32_t percent);
    void hideSteps();

    QString oldcaption;
    std::shared_ptr<View> view_;
};

} // namespace corv
