#pragma once
// The data sources dialog, as the object graph's data-source re-creation shows it.
//
// LEAST FORM: the hidden-tabs mask and a modal showing that the dialog's window installs (until
// it does, showing the dialog changes nothing), and the dialog's rules on the directory list that
// the catalogue relies on: probing a folder, removing a directory, applying a new list.

#include "core/rt/KeyedList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corv::DataSourcesForm {

struct Globals {
    // Tabs hidden when the dialog loads: 1 the first, 2 the second, 4 the third.
    int16_t HiddenTabs = 0;
    // Shows the dialog modally with the mask in HiddenTabs.
    std::function<void()> showModal;
};

Globals& globals();

// Sets the mask, shows the dialog modally and releases it (the mask goes back to 0).
void ShowModal(int16_t hiddenTabs);

// What probing a folder found: one row per kind of data that gave records (records made without
// a directory, registered nowhere).
struct ProbeResult {
    int16_t fileType = 0;
    int16_t category = -1;
    std::shared_ptr<rt::Collection> instruments;
};

// Probes a folder the user adds: its lower-cased path goes to the CD-ROM check, then the
// discovery of each kind of file runs with pathindex 0 and the category guessed from the name.
std::vector<ProbeResult> ProcessDirectory(const QString& path);

// Removes directory i: its records are withdrawn (pathindex -1), then the entry leaves the four
// lists.
void zzz_Remove_Dir(int32_t i);

// One directory of the dialog's list with its probed instruments.
struct DirectoryRow {
    QString path;
    int16_t category = -1;
    int16_t fileType = 0;
    std::shared_ptr<rt::Collection> instruments;
};

// Applies the dialog's directory list: the four directory lists are rebuilt from the rows and the
// instruments are mapped again (withdrawn ones unmapped).
void applyDirectories(const std::vector<DirectoryRow>& rows);

} // namespace corv::DataSourcesForm
