#pragma once
// Help, the interactive tutor and the videos.
//
// Minimal form used by the start-up: the calls exist and remember what they were asked; the
// help file, the tutor window and the videos come with the help subsystem. The example chart
// table is complete: it names the example charts delivered in the program's charts folder.

#include <QString>

#include <array>
#include <cstdint>

class QWidget;

namespace corv::HelpMod {

struct Globals {
    int lastTutorTopic = 0;
    int lastHelpTopic = 0;
    QString lastExampleChart;
    // The tutor topic of the example chart that SetExampleHelp was last asked for; -1 none.
    int32_t lastExampleTopic = -1;
    int videoRequests = 0;
    // The on-top flag with which the tutor window was last shown.
    bool CurrentTutorOnTop = false;
    int tutorUnloads = 0;
    // The topic the tutor shows; -1 none.
    int CurrentTutorTopic = -1;
    // The example chart that opened last: its tutorial topic (0 none), its file, and whether the
    // tutor was on before it opened (set by the example help only when no topic was set yet).
    int32_t ExampleTutorialTopic = 0;
    QString ExampleTutorialFileName;
    bool ExampleTutorialRestoreTutor = false;
};

Globals& globals();

// One row of the example chart table: the example's number, the end of its file's full path
// (compared without regard to case; either separator) and its tutorial topic.
struct ExampleChart {
    int number;
    const char* suffix;
    int32_t topic;
};
inline constexpr int kExampleCount = 25;
const std::array<ExampleChart, kExampleCount>& exampleCharts();
// The file name of example `number` (1..25) inside the charts folder; empty for another number.
QString exampleChartFileName(int number);

// The tutor topic of the example chart that the file names, or -1 when it names none.
int32_t IsExampleChart(const QString& FileName);

// Shows the example's tutor topic when the chart is one of the example charts. An empty name
// stands for the last name given.
// LEAST FORM: the tutor window comes with the help subsystem; the call records the chart and the
// example's topic and shows nothing.
void SetExampleHelp(const QString& chartFile, bool secondary);
// Shows the interactive tutor at a topic for a form while the tutor is on.
void SetTutor(int topic, QWidget* form, bool onTop, bool forceTopic);
// Opens the help window at a topic.
void SetHelp(int topic, int onTop);
// Closes the tutor window when it is open.
void UnloadTutor(bool temporary);
// Opens the tutor help file at the start-up video topic.
void VideoHelpOnStartup();

} // namespace corv::HelpMod
