#pragma once
// The rules of the main window's menu update, without widgets.
//
// `menuPlan` turns the state of the active chart window and the program-wide cursor mode into
// the list of property settings that the update makes, item by item and in its order: which
// menu items, toolbar buttons and pop-up items are visible, enabled or checked, some captions,
// the Style button's picture and the frame caption. A property that the update leaves alone for
// a state is simply not in the list. The main window applies the list to its widgets
// (Mainform::menu_update); nothing else decides these states.
//
// Toolbar buttons are named "<toolbar>#<index>" with the button's 1-based index
// ("View_Toolbar#2"); "checked" of a view button means pressed.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace corv::MenuRules {

// The active chart window as the update reads it.
struct ChartState {
    int16_t Object_Type = 50;
    bool GraphFlag = true;
    bool SnapShotFlag = false;
    bool HistoricalFlag = false;
    bool PortfolioFlag = false;
    bool TickerSelectorBar = true;
    int16_t GraphSelections = 0;               // S: selected series
    int32_t GraphUserAnnotationSelections = 0; // D: selected drawings
    int16_t GraphClipBoard = 0;                // K: copied series waiting to be pasted
    int16_t selectedType = -1;                 // class code of the one selected series' node
    int16_t numseries = 4;                     // fewest value columns among the selected series
    int32_t GraphZooms = 0;                    // entries of the zoom stack
};

// Everything the update reads.
struct Inputs {
    std::optional<ChartState> chart; // the active child window; none when no chart window is open
    int16_t Cursor_Mode = 0;         // M
    int32_t DrawingStyle = 0;        // W
    // What the update reads back from the widgets before it sets them.
    bool viewButton1Enabled = true;
    int stylePicture = 4;
    bool alertWindowChecked = false;
    QString formatDataCaption = QStringLiteral("Format &Data ...");
    bool zoomOutMenuEnabled = true;
};

enum class Prop { Visible, Enabled, Checked, Caption, Picture };

struct Setting {
    QString item;
    Prop prop;
    QVariant value;
};

struct Plan {
    QString frameCaption;
    // The open workspace is closed (no chart window active).
    bool closeWorkspace = false;
    // The Alerts and Orders Window command runs (its item is checked and no chart is active).
    bool runAlertWindowCommand = false;
    std::vector<Setting> settings;

    // The last value set for a property; none when the update leaves it alone.
    std::optional<QVariant> find(const QString& item, Prop prop) const;
};

// The frame caption and message-box title from the first update on.
inline constexpr char kFrameCaption[] = "Corvane Varrick Professional";

Plan menuPlan(const Inputs& in);

// The captions of Modify Data, Rename Data and Format Data for one selected series of a class.
struct SelectedCaptions {
    QString rename, modify, format;
    bool modifyEnabled;
};
SelectedCaptions selectedCaptions(int16_t selectedType);

} // namespace corv::MenuRules
