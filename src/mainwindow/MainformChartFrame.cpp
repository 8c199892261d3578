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

} // namespace corv
