#include "chart/ChartFrame.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "dialogs/FileDialog.h"

namespace corv {

QString ChartFrame::FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter,
                                  int16_t filterindex, const QString& initdir, QWidget* ParentForm,
                                  int32_t HelpTopic, bool& SaveDataInChart, bool ShowDataSavedFlag)
{
    return FileDialog::FileSaveAsAPI(FileName, defaultExt, filter, filterindex, initdir, ParentForm, HelpTopic,
                                     SaveDataInChart, ShowDataSavedFlag);
}

void ChartFrame::Setup_Cursor_Mode(int16_t mode)
{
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

ChartFrame& chartFrame()
{
    return AppContext::current().serviceOr<ChartFrame>([] { return std::make_shared<ChartFrame>(); });
}

ChartOpeningState& chartOpening()
{
    return AppContext::current().state<ChartOpeningState>();
}

void setChartFrame(std::shared_ptr<ChartFrame> frame)
{
    AppContext::current().setService<ChartFrame>(std::move(frame));
}

} // namespace corv
