#pragma once
// Re-creation of data-source nodes when a saved graph is restored. The saved form of a data file
// (140), merged instrument (230) or synthetic instrument (270) is not turned into a new object:
// MakeFile2 reads the saved description, finds the instrument again in the instrument catalogue
// at the frequency the restoring chart needs and hands back the catalogue's shared node. Where
// the instrument cannot be found it asks the user (use the data saved in the chart, map
// directories, add a real-time ticker, open the data sources dialog); what stays missing becomes
// a placeholder merged instrument that keeps the saved description.
//
// The state shared by one chart open (MakeFile_* flags, WarnedDirectories) lives in
// ObjectModule::Globals.

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corv {

class Node;

// What the re-creation reads of the chart being opened (QORTEX1.CurrentChart). The chart window
// implements it; a current chart without it counts as one whose values cannot be read.
class OpeningChart {
public:
    virtual ~OpeningChart() = default;
    virtual double chartFrequency() const = 0;
    virtual bool chartAfterHoursFlag() const = 0;
    virtual QString chartFileName() const = 0; // GraphFileName
    virtual double chartFirstDateLoaded() const = 0;
    // The chart's data sources (Files) and those of other instruments its objects use.
    virtual std::vector<std::shared_ptr<Node>> chartFiles() const = 0;
    virtual std::vector<std::shared_ptr<Node>> chartOtherInstrumentFiles() const = 0;
};

namespace ObjectModule {

// Calls of other windows that the re-creation makes; installed by the main window and the help
// module. Without them, no chart is an example chart and nothing is repainted.
struct MakeFileHooks {
    std::function<int32_t(const QString& chartFileName)> IsExampleChart; // HelpMod.IsExampleChart
    std::function<void()> MainformRefresh;                                // Mainform.Refresh
};
MakeFileHooks& makeFileHooks();

// The node for a saved data-source array: the catalogue's shared node, or a placeholder merged
// instrument; null (Empty) when the array is rejected (invalid marker, class code or version).
std::shared_ptr<Node> MakeFile2(const rt::Variant& a, bool OtherInstrumentDataFlag);

// Registers MakeFile2 as the way archiving re-creates classes 140, 230 and 270; the program does
// this once at start.
void RegisterDataSourceRecreation();

// The text without its data-saved suffix: what precedes "(data saved", less the blank before it.
QString StripDataSaved(const QString& text);

} // namespace ObjectModule

} // namespace corv
