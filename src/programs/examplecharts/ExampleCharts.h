#pragma once
// The example charts delivered in the program folder's charts folder, made with the program's own
// chart model from the delivered example instruments: the same chart files a user makes with the
// chart and indicator wizards and saves.
//
// Built here: the examples whose parts the program has (prices, indicators, user libraries).
// The others need predictions, strategies, alerts or real-time data and wait for them.

#include <QString>
#include <QStringList>

#include <vector>

namespace corv::examplecharts {

// The example numbers built, in building order.
const std::vector<int>& builtExamples();
// The example numbers not built yet, each with what it waits for.
struct WaitingExample {
    int number;
    const char* waitsFor;
};
const std::vector<WaitingExample>& waitingExamples();

// The file of example `number` in the charts folder of `programFolder`.
QString chartPath(const QString& programFolder, int number);

// Sets the program state up as the start-up does for the program folder (settings defaults, the
// indicator catalogue, the data directories and instruments). The message boxes and the error
// handler must be installed by the caller.
void prepareProgram(const QString& programFolder);

// Builds every example of builtExamples() and saves it into programFolder/charts; answers false
// with the reason in `failed` when one could not be built or saved.
bool buildAll(const QString& programFolder, QString& failed);

} // namespace corv::examplecharts
