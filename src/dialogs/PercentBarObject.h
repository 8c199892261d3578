#pragma once
// The status bar's reporter: a caption panel for short status texts, and the percent display
// (a caption and a progress bar) that shows the program's progress object while long work runs.
//
// Long work reports through the progress object (core/helpers/Progress.h), not through this
// class; the percent display is one of its views.

#include <QLabel>
#include <QPointer>
#include <QString>

#include <memory>

class QStatusBar;

namespace corv {

class ProgressBarView;

class PercentBarObject {
public:
    PercentBarObject();
    ~PercentBarObject();
    // Puts the caption panel and the (hidden) percent display into the status bar; the percent
    // display shows the program's progress object of the current context from then on.
    void attach(QStatusBar* bar);
    // Shows a text in the caption panel and repaints at once.
    void ShowCaption(const QString& text);
    // Clears the caption panel.
    void HideCaption();
    QString caption() const;

private:
    QPointer<QLabel> caption_;
    std::shared_ptr<ProgressBarView> percent_;
};

} // namespace corv
