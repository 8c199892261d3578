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
    QWidget* mainWindow() override;

private:
    QPointer<Mainform> main_;
};

} // namespace corv
