#pragma once
// The main window as its chart windows see it (chart/ChartFrame.h): the active chart, the status
// bar, the owner of the chart's dialogs and the tutor command. The menus, the arrangement, the workspace and the windows beside the
// charts come with the main window's commands; until then those calls keep the defaults.

#include "chart/ChartFrame.h"

#include <QPointer>

namespace corv {

class Mainform;

class MainformChartFrame : public ChartFrame {
public:
    explicit MainformChartFrame(Mainform* main) : main_(main) {}
    Graph_Window* activeChart() override;
    void showStatusCaption(const QString& text) override;
    void hideStatusCaption() override;
    void clearStatusPanels() override;
    void Help_InteractiveTutor_Click() override;
    void fullScreenViewShown(bool shown) override;
    void menu_update() override;
    bool WorkSpaceSaveCheck() override;
    bool closeChecksDone() override;
    void File_SaveAs_Click() override;
    void setCurrentWorkspaceChangesMade(bool changed) override;
    bool alertWindowMenuChecked() override;
    QWidget* mainWindow() override;
    void Tutorial_Update() override;
    void ShowTrackingForm() override;
    bool TradeStation5() override;
    void Tools_Program_Options_Click() override;

private:
    QPointer<Mainform> main_;
};

} // namespace corv
