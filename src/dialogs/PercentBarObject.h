#pragma once
// The status bar's reporter: a caption panel for short status texts.
//
// Minimal form used by the start-up: the caption panel only; the percent bar comes with the
// common dialogs.

#include <QLabel>
#include <QPointer>
#include <QString>

class QStatusBar;

namespace corv {

class PercentBarObject {
public:
    // Puts the caption panel into the status bar.
    void attach(QStatusBar* bar);
    // Shows a text in the caption panel and repaints at once.
    void ShowCaption(const QString& text);
    // Clears the caption panel.
    void HideCaption();
    QString caption() const;

private:
    QPointer<QLabel> caption_;
};

} // namespace corv
