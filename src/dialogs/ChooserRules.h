#pragma once
// The rules of the shared chooser form, without the window: its layout on resize, its place
// beside the main window or the Interactive Tutor, the category list and the folder answer.
// All geometry is in twips.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corv::FileDialogRules {

struct Geometry {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// What the resize rule sets: the buttons' common left edge, the widths of the name box and the
// tree, the tree's height and the New Folder button's top.
struct Layout {
    float buttonLeft = 0;
    float text1Width = 0;
    float treeWidth = 0;
    float treeHeight = 0;
    float command4Top = 0;
};

// The form's layout for its size; `captionButtonTwips` is the height of a caption-bar button
// (the system's caption button size in pixels times the vertical twips per pixel).
Layout layoutFor(float formWidth, float formHeight, float buttonWidth, float text1Left,
                 float treeLeft, float treeTop, float command4Height, float captionButtonTwips);

// Height a list or tree gets from its top down to the form's bottom margin.
float heightToBottom(float formHeight, float top, float captionButtonTwips);

struct Placement {
    float left = 0;
    float top = 0;
    float tutorialleft = 0;
    bool showTutor = false;
};

// Where a shown chooser goes: beside the tutor at a third of the screen while the Interactive
// Tutor is on, else centred on the main window; the top is centred on the main window in both.
Placement placeChooser(float screenWidth, bool tutorChecked, const Geometry& mainWindow,
                       float formWidth, float formHeight);

// The left edge the Help button moves the form to.
float helpButtonLeft(float tutorialleft);

struct CategoryEntry {
    QString text;
    int16_t code = 0;
};

// The "Change Category" list in display order (sorted without regard to case, as the list box
// sorts): codes -1 to 20 without 18 and 19, the text of -1 in round brackets.
std::vector<CategoryEntry> categoryEntries();

// The folder as the chooser answers it: "/" separators, no trailing separator except for a root.
QString chosenFolder(const QString& path);

// ---------------------------------------------------------------------------------------------
// File open and save dialogs

// Width assumed for a common dialog when placing it: (12 - twips per pixel) x 130 + 6800 for the
// file dialogs, + 7000 for the printer set-up.
float dialogWidth(double twipsPerPixelX, bool printer);

enum class TutorCall { None, SetTutor, SetTutorPos };

struct CommonPlacement {
    float left = 0;
    float top = 0;
    TutorCall tutor = TutorCall::None;
    // The tutor's area for SetTutorPos.
    float x = 0, y = 0, dx = 0, dy = 0;
};

// Where a file dialog (or the printer set-up) opens, and how the tutor is shown beside it.
CommonPlacement placeCommonDialog(bool printer, bool tutorOn, const Geometry& mainWindow, float screenWidth,
                                  float screenHeight, float dialogwidth, float formHeight);

// Name filters for the toolkit's file dialog from a filter of display texts and patterns, the
// items separated by `separator` ("|" or NUL). Each keeps its display text; the patterns
// (separated by ";") follow in brackets, where the dialog reads them and does not show them.
QStringList nameFilters(const QString& filter, QChar separator);
// The filter shown first: `filterindex` counts from 1; 0 and numbers out of range give the first.
int filterPosition(int filterindex, int filterCount);

// What the file dialogs answer for the chosen files: one file its path; several the folder, then
// each name, separated by NUL characters.
QString controlFileName(const QStringList& files);
// The folder the control dialogs remember: the text before the first NUL when there is one,
// else the path without its last component and the separator before it.
QString lastPathOf(const QString& fileName);
// What the Open dialog of the API answers: the path and a NUL for one file, the folder and each
// name followed by a NUL and a closing NUL for several; "" when that does not fit into the
// 1026-character buffer (its two last characters reserved).
QString apiOpenResult(const QStringList& files);
// The overwrite question of the check-box Save As mode.
QString replaceQuestion(const QString& path);

// ---------------------------------------------------------------------------------------------
// Template save dialog

// True when the name holds one of \ / : * ? " < > |.
bool hasInvalidFileNameChar(const QString& name);
// The message for such a name; `createdname` says what the name becomes ("template file").
QString invalidFileNameMessage(const QString& name, const QString& createdname);
// The template file: folder, the selected folder's relative path (empty for the root), name and
// extension.
QString templatePath(const QString& pathname, const QString& relativePath, const QString& name,
                     const QString& extension);
QString templateOverwriteQuestion(const QString& path);

} // namespace corv::FileDialogRules
