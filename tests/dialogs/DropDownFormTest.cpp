#include "core/AppContext.h"
#include "core/rt/Clock.h"
#include "core/ui/MessageBox.h"
#include "dialogs/DropDownForm.h"
#include "../support/TestSupport.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace corv;

namespace {

class Owner : public DropDownOwner {
public:
    QWidget window;
    std::vector<int> callbacks; // the button's picture at each call-back
    bool mouseOverFlag = true;
    QWidget* ownerWindow() override { return &window; }
    void DropDownForm_CallBack(QToolButton*& Button) override { callbacks.push_back(Button->property("Picture").toInt()); }
    void clearMouseOverFlag() override { mouseOverFlag = false; }
};

} // namespace

TEST(DropDownRules, PlacePreselectAndDelay)
{
    const DropDownRules::Place child = DropDownRules::place(true, 300, 60, 330, 999, 999, 15, 15, 1, 1, 18);
    EXPECT_FLOAT_EQ(child.left, 300);
    EXPECT_FLOAT_EQ(child.top, 60 + 330 + 30);
    const DropDownRules::Place top = DropDownRules::place(false, 300, 60, 330, 1500, 3000, 15, 15, 1, 1, 18);
    EXPECT_FLOAT_EQ(top.left, 1500 + 30 + 300);
    EXPECT_FLOAT_EQ(top.top, 3000 + 20 * 15 + 60 + 330 + 30);

    struct Row {
        const char* name;
        int32_t index, param2, param3, expected;
    } rows[] = {
        {"black passed as 1", 1, 1, 0, 48},
        {"light grey maps to its swatch", 1, 0xC0C0C0, 0, 44},
        {"full red", 1, 0x0000FF, 0, 2},
        {"window background has no swatch", 1, int32_t(0x80000005u), 0, 0},
        {"unknown colour", 1, 0x123456, 0, -1},
        {"zero colour", 1, 0, 0, 0},
        {"candlestick", 2, 3, 0, 1},
        {"thick line", 2, 4, 2, 6},
        {"line with a bad width", 2, 4, 7, 0},
        {"no style", 2, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int32_t got = DropDownRules::preselect(r.index, r.param2, r.param3);
        if (r.expected <= 0)
            EXPECT_LE(got, 0);
        else
            EXPECT_EQ(got, r.expected);
    }
    EXPECT_FALSE(DropDownRules::mayHide(100.0, 100.2));
    EXPECT_TRUE(DropDownRules::mayHide(100.0, 100.45));
}

class DropDownFormTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<rt::FakeClock> clock = rt::installFakeClock(46000.5);
    Owner owner;
    QToolButton* button = new QToolButton(&owner.window);
    DropDownForm picker;
    void SetUp() override
    {
        owner.window.setGeometry(100, 100, 600, 400);
        owner.window.show();
        picker.Initialize(&owner);
    }
    void TearDown() override { picker.hide(); }
    int checkedColour() const
    {
        for (size_t k = 1; k < picker.colorButtons.size(); ++k)
            if (picker.colorButtons[k]->isChecked())
                return int(k);
        return 0;
    }
};

TEST_F(DropDownFormTest, ColourChoiceSetsThePictureCallsTheOwnerAndCloses)
{
    picker.DisplayDropDown(1, 300, 60, button, 9, false, 1, 0);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(picker.Color_Toolbar->isVisible());
    EXPECT_FALSE(picker.Style_Toolbar->isVisible());
    EXPECT_EQ(checkedColour(), 48); // black
    EXPECT_EQ(ui::programTitle(), "Corvtrader [DropDown Disp]");

    // 0.2 seconds on: the owner hears of the choice, the picker stays open.
    clock->advanceSeconds(0.2);
    QTest::mouseClick(picker.colorButtons[2], Qt::LeftButton);
    EXPECT_EQ(owner.callbacks, std::vector<int>{11});
    EXPECT_EQ(button->property("Picture").toInt(), 11);
    EXPECT_TRUE(picker.isVisible());
    // A second click holds no source button: nothing.
    QTest::mouseClick(picker.colorButtons[5], Qt::LeftButton);
    EXPECT_EQ(owner.callbacks.size(), 1u);

    // A click elsewhere within the delay keeps it open; after it, closes it.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(picker.isVisible());
    clock->advanceSeconds(0.3);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_FALSE(owner.mouseOverFlag);
}

TEST_F(DropDownFormTest, StylePickerDisablesThePriceStylesWithoutFourColumns)
{
    for (bool fourColumns : {false, true}) {
        SCOPED_TRACE(fourColumns ? "four columns" : "one column");
        picker.DisplayDropDown(2, 0, 0, button, 0, fourColumns, 4, 1);
        EXPECT_TRUE(picker.Style_Toolbar->isVisible());
        EXPECT_FALSE(picker.Color_Toolbar->isVisible());
        for (size_t k = 1; k <= 9; ++k)
            EXPECT_EQ(picker.styleButtons[k]->isEnabled(), k > 3 || fourColumns) << k;
        EXPECT_TRUE(picker.styleButtons[5]->isChecked()); // Line, normal width
        EXPECT_EQ(picker.styleButtons[1]->objectName(), "Candlestick");
        clock->advanceSeconds(1);
        QTest::mouseClick(picker.styleButtons[9], Qt::LeftButton);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(button->property("Picture").toInt(), 9); // Area, no offset
    }
    EXPECT_EQ(owner.callbacks, (std::vector<int>{9, 9}));
}

TEST_F(DropDownFormTest, HideFormWaitsForTheDelay)
{
    picker.DisplayDropDown(1, 0, 0, button, 9, false, 0x0000FF, 0);
    EXPECT_EQ(checkedColour(), 2);
    picker.HideForm("FmtTl BDD2");
    EXPECT_TRUE(picker.isVisible());
    clock->advanceSeconds(0.5);
    picker.HideForm("FmtTl BDD2");
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(owner.mouseOverFlag); // closed by its owner, not by activity elsewhere
}
