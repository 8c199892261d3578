#pragma once
// What a chart window asks of the main window: the status-bar caption and the program-wide cursor
// mode command. The main window installs an implementation in the AppContext
// (`setService<ChartFrameLinks>`); without one the captions are not shown and the cursor-mode
// command only changes the program-wide mode.

#include <QString>

#include <cstdint>

namespace corv {

class ChartFrameLinks {
public:
    virtual ~ChartFrameLinks() = default;
    // The status-bar caption panel (PercentBarObject.ShowCaption / HideCaption).
    virtual void ShowCaption(const QString& text) = 0;
    virtual void HideCaption() = 0;
    // Mainform.Setup_Cursor_Mode: mode 3 or 4 again (or 4 from another mode, after zooming out
    // the active chart) goes back to the mode used before.
    virtual void Setup_Cursor_Mode(int16_t mode) = 0;
};

namespace chartframe {
void ShowCaption(const QString& text);
void HideCaption();
void Setup_Cursor_Mode(int16_t mode);
} // namespace chartframe

} // namespace corv

namespace corv {

// Program-wide state of chart opening that the chart window reads.
struct ChartGlobals {
    // A chart template is being applied to instruments (around the page set-up and the first
    // refresh of Graph_Window.FileOpen).
    bool TemplateApplicationFlag = false;
};
ChartGlobals& chartGlobals();

} // namespace corv
