#pragma once
// The colour and line-style picker that drops down under a toolbar button: 48 colour swatches
// or 9 line styles. A click on one puts its picture on the owner's button, tells the owner and
// closes the picker; a click anywhere else closes it too (it is a popup), though never within
// 0.45 seconds of its showing.
//
// Picture numbers: the owner's toolbar pictures 1 to 9 are the line styles and 10 to 57 the
// colour swatches (core/helpers/Paths.h holds the tables). A toolbar button keeps its picture
// number in the property "Picture".

#include "core/ui/Guarded.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QToolButton;

namespace corv {

// What a window that owns a picker answers.
class DropDownOwner {
public:
    virtual ~DropDownOwner() = default;
    // The owner's window.
    virtual QWidget* ownerWindow() = 0;
    // `Button`'s picture has just been set to the chosen entry.
    virtual void DropDownForm_CallBack(QToolButton*& Button) = 0;
    // The picker closed on activity elsewhere: the toolbar's mouse-over flag goes false.
    virtual void clearMouseOverFlag() = 0;
};

namespace DropDownRules {
struct Place {
    float left = 0;
    float top = 0;
};
// Where the picker opens. Child mode (the owner is the main window): in the owner's client
// co-ordinates under the button; top-most mode: on the screen, past the owner's frame and caption.
Place place(bool childMode, float btnx, float btny, float btnHeight, float ownerLeft, float ownerTop,
            double tppx, double tppy, int cxBorder, int cyBorder, int cySize);
// The picker button to press when it opens: colour picker by colour, style picker by style and
// width; 0 or less none.
int32_t preselect(int32_t DropDownIndex, int32_t param2, int32_t param3);
// True when `HideForm` may close the picker (0.45 seconds have passed).
bool mayHide(double shownSeconds, double nowSeconds);
} // namespace DropDownRules

class DropDownForm : public ui::Guarded<QWidget> {
public:
    DropDownForm();

    void Initialize(DropDownOwner* ParentFrm);
    void DisplayDropDown(int32_t DropDownIndex, float btnx, float btny, QToolButton* btn, int32_t imageoffset,
                         bool Param1 = false, int32_t param2 = 0, int32_t param3 = 0);
    void HideForm(const QString& TriggerEventText);

    // The picker's buttons: colours 1..48, styles 1..9 (index 0 unused).
    std::vector<QToolButton*> colorButtons;
    std::vector<QToolButton*> styleButtons;
    QWidget* Color_Toolbar = nullptr;
    QWidget* Style_Toolbar = nullptr;

    bool childMode() const { return childMode_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buttonClick(int picture, const char* cause);
    bool hideNow();

    DropDownOwner* ParentForm = nullptr;
    QPointer<QToolButton> SourceButton;
    int32_t SourceImageOffset = 0;
    double DropDownShow_TimeStamp = -1e9;
    bool childMode_ = false;
    bool hiding_ = false;
};

} // namespace corv
