#pragma once
// The rules of the shared chooser form, without the window: its layout on resize, its place
// beside the main window or the Interactive Tutor, the category list and the folder answer.
// All geometry is in twips.

#include <QString>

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

} // namespace corv::FileDialogRules
