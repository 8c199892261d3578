#include "mainwindow/PlacementHost.h"

#include "dialogs/HelpMod.h"
#include "mainwindow/Mainform.h"

#include <QAction>

namespace corv {

QWidget* MainformPlacementHost::mainWindow()
{
    return main_.data();
}

bool MainformPlacementHost::interactiveTutorChecked()
{
    return main_ && main_->Help_InteractiveTutor->isChecked();
}

void MainformPlacementHost::SetHelp(int32_t context, int16_t onTop)
{
    HelpMod::SetHelp(context, onTop);
}

void MainformPlacementHost::SetHelpPos(int32_t context, float, float, float, float, int16_t onTop)
{
    HelpMod::SetHelp(context, onTop);
}

void MainformPlacementHost::SetTutor(int32_t context, QWidget* focusForm, int16_t onTop, bool forceTopic)
{
    HelpMod::SetTutor(context, focusForm, onTop != 0, forceTopic);
}

void MainformPlacementHost::SetTutorPos(int32_t context, float, float, float, float, QWidget* focusForm,
                                        int16_t onTop, bool forceTopic)
{
    HelpMod::SetTutor(context, focusForm, onTop != 0, forceTopic);
}

} // namespace corv
