#include "dialogs/HelpMod.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"

namespace corv::HelpMod {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void SetExampleHelp(const QString& chartFile, bool)
{
    CORV_PROC("HelpMod", "SetExampleHelp");
    globals().lastExampleChart = chartFile;
}

void SetTutor(int topic, QWidget*, bool, bool)
{
    CORV_PROC("HelpMod", "SetTutor");
    globals().lastTutorTopic = topic;
}

void SetHelp(int topic, int)
{
    CORV_PROC("HelpMod", "SetHelp");
    globals().lastHelpTopic = topic;
}

void UnloadTutor(bool)
{
    CORV_PROC("HelpMod", "UnloadTutor");
    ++globals().tutorUnloads;
}

void VideoHelpOnStartup()
{
    CORV_PROC("HelpMod", "VideoHelpOnStartup");
    ++globals().videoRequests;
}

} // namespace corv::HelpMod
