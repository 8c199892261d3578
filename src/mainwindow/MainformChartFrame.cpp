#include "mainwindow/MainformChartFrame.h"

#include "chart/Graph_Window.h"
#include "mainwindow/Mainform.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace corv {

Graph_Window* MainformChartFrame::activeChart()
{
    if (!main_ || !main_->mdiArea->activeSubWindow())
        return nullptr;
    return dynamic_cast<Graph_Window*>(main_->mdiArea->activeSubWindow()->widget());
}

void MainformChartFrame::showStatusCaption(const QString& text)
{
    if (main_)
        main_->StatusBar.ShowCaption(text);
}

void MainformChartFrame::hideStatusCaption()
{
    if (main_)
        main_->StatusBar.HideCaption();
}

void MainformChartFrame::clearStatusPanels()
{
    if (main_)
        if (auto* panel = qobject_cast<QLabel*>(main_->StatusBar1))
            panel->clear();
}

QWidget* MainformChartFrame::mainWindow()
{
    return main_.data();
}

void MainformChartFrame::Help_InteractiveTutor_Click()
{
    if (main_)
        main_->Help_InteractiveTutor_Click();
}

// The full-screen view sets the item's check mark while it is open and clears it when it closes.
void MainformChartFrame::fullScreenViewShown(bool shown)
{
    if (main_ && main_->Chart_FullScreen_MenuItem)
        main_->Chart_FullScreen_MenuItem->setChecked(shown);
}

void MainformChartFrame::menu_update()
{
    if (main_)
        main_->menu_update();
}

bool MainformChartFrame::WorkSpaceSaveCheck()
{
    return !main_ || main_->WorkSpaceSaveCheck();
}

bool MainformChartFrame::closeChecksDone()
{
    return main_ && main_->chartsCheckedForExit;
}

void MainformChartFrame::File_SaveAs_Click()
{
    if (main_)
        main_->File_SaveAs_Click();
}

void MainformChartFrame::setCurrentWorkspaceChangesMade(bool changed)
{
    if (main_)
        main_->CurrentWorkspaceChangesMade = changed;
}

bool MainformChartFrame::alertWindowMenuChecked()
{
    return main_ && main_->Chart_AlertWindow_MenuItem->isChecked();
}

void MainformChartFrame::Tutorial_Update()
{
    if (main_)
        main_->Tutorial_Update();
}

void MainformChartFrame::ShowTrackingForm()
{
    if (main_)
        main_->ShowTrackingForm();
}

bool MainformChartFrame::TradeStation5()
{
    return main_ && main_->TradeStation5;
}

void MainformChartFrame::Tools_Program_Options_Click()
{
    if (main_)
        main_->Tools_Program_Options_Click();
}

} // namespace corv
