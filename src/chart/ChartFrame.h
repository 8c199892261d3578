#pragma once
// What a chart window asks of the windows around it: the main window (menus, arrangement,
// workspace, status bar, cursor mode, tracking and tutor windows, the Insert commands that reopen
// a wizard, the Save As dialog, the real-time server), the alerts and orders window, order
// routing and the help module's example-chart state. It is the chart's one service of the main
// window: the window shell, the chart document file code, the full refresh and the
// recalculation all reach the main window through it.
//
// The main window installs its own ChartFrame in the AppContext (setChartFrame); until one is
// installed, and in headless tests of the chart, the defaults below answer: nothing to update,
// the workspace check lets the close go on, no alert window, no orders, the Save As dialog is the
// program's FileDialog::FileSaveAsAPI and a cursor-mode command only changes the program-wide
// mode.

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace corv {

class Graph_Window;

class ChartFrame {
public:
    virtual ~ChartFrame() = default;

    // ---- Main window ----
    virtual void menu_update() {}
    // Re-tiles the chart windows in the last arrangement used.
    virtual void GraphArrange() {}
    virtual void ShowTrackingForm() {}
    virtual void Tutorial_Update() {}
    virtual void RealTimeServer_Load() {}
    virtual void Chart_SelectionMode_MenuItem_Click() {}
    virtual void Help_InteractiveTutor_Click() {}
    // The chart's maximised view opened (true) or closed (false).
    virtual void fullScreenViewShown(bool /*shown*/) {}
    // False only when the user cancelled the workspace's save question.
    virtual bool WorkSpaceSaveCheck() { return true; }
    // True while the frame closes every chart after asking each one's close checks itself.
    virtual bool closeChecksDone() { return false; }
    // Save Chart As on the active chart.
    virtual void File_SaveAs_Click() {}
    // The menu item "Alerts and Orders Window" is checked; shows that window.
    virtual bool alertWindowMenuChecked() { return false; }
    virtual void showAlertWindow() {}
    // Mainform.CurrentWorkspaceChangesMade.
    virtual void setCurrentWorkspaceChangesMade(bool) {}
    // The main window's active chart (its active MDI child), or null.
    virtual Graph_Window* activeChart() { return nullptr; }
    // The status bar: its caption panel and the two text panels of the status bar control.
    virtual void showStatusCaption(const QString&) {}
    virtual void hideStatusCaption() {}
    virtual void clearStatusPanels() {}
    // Mainform.Refresh.
    virtual void Refresh() {}
    // Insert > Prediction and Insert > Trading Strategy on the given (active) chart.
    virtual void Insert_Prediction_MenuItem_Click(Graph_Window& /*chart*/) {}
    virtual void Insert_TradingSignal_MenuItem_Click(Graph_Window& /*chart*/) {}
    // The main window (owner of dialogs); null without one.
    virtual QWidget* mainWindow() { return nullptr; }
    // Mainform.TradeStation5: the pending TradeStation request came through the kvx-ro32 bridge.
    virtual bool TradeStation5() { return false; }
    // Tools > Program Options (Mainform.Tools_Program_Options_Click).
    virtual void Tools_Program_Options_Click() {}
    // FileDialog.FileSaveAsAPI.
    virtual QString FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter,
                                  int16_t filterindex, const QString& initdir, QWidget* ParentForm,
                                  int32_t HelpTopic, bool& SaveDataInChart, bool ShowDataSavedFlag);
    // Mainform.Setup_Cursor_Mode: mode 3 or 4 again (or 4 from another mode, after zooming out
    // the active chart) goes back to the mode used before.
    virtual void Setup_Cursor_Mode(int16_t mode);

    // ---- Alerts and orders window (when it is loaded) ----
    virtual void Remove_Orders(int32_t /*chartUniqueId*/, int32_t /*strategyUniqueId*/) {}
    virtual void Remove_ActiveStrategy(int32_t /*chartUniqueId*/, int32_t /*strategyUniqueId*/) {}
    virtual void Remove_Alerts(double /*date*/, const QString& /*ticker*/, int32_t /*chartUniqueId*/,
                               int32_t /*alertUniqueId*/)
    {
    }

    // ---- Order routing and integrated trading ----
    virtual void Clear_Graph_Orders(int32_t /*graphUniqueId*/) {}
    // LEAST FORM of the integrated-trading scan: whether an actively trading strategy of the
    // chart holds shares or open orders with the brokerage (no integrated trading yet: never).
    virtual bool activeTradingPositions(Graph_Window&) { return false; }
};

// Program-wide state of chart opening: TemplateApplicationFlag is true while a chart file's
// template is applied to instruments (around the page set-up and the first refresh of
// Graph_Window.FileOpen); the window's load and the graph control's set-up read it.
struct ChartOpeningState {
    bool TemplateApplicationFlag = false;
};
ChartOpeningState& chartOpening();

// The frame in force (the defaults above when none is installed).
ChartFrame& chartFrame();
void setChartFrame(std::shared_ptr<ChartFrame> frame);

} // namespace corv
