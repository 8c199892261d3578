#include "chart/ChartFrameLinks.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"

namespace corv::chartframe {

void ShowCaption(const QString& text)
{
    if (auto links = AppContext::current().service<ChartFrameLinks>())
        links->ShowCaption(text);
}

void HideCaption()
{
    if (auto links = AppContext::current().service<ChartFrameLinks>())
        links->HideCaption();
}

void Setup_Cursor_Mode(int16_t mode)
{
    if (auto links = AppContext::current().service<ChartFrameLinks>()) {
        links->Setup_Cursor_Mode(mode);
        return;
    }
    // Without a main window only the mode changes: a zoom mode asked for again ends it, back to
    // the selection or tracking mode remembered when it began.
    auto& g = QORTEX1::globals();
    if (mode == 3 || mode == 4) {
        if (g.Cursor_Mode == 1 || g.Cursor_Mode == 2)
            g.OldCursor_Mode = g.Cursor_Mode;
        if (mode == g.Cursor_Mode)
            mode = g.OldCursor_Mode;
    }
    g.Cursor_Mode = mode;
}

} // namespace corv::chartframe

namespace corv {

ChartGlobals& chartGlobals()
{
    return AppContext::current().state<ChartGlobals>();
}

} // namespace corv
