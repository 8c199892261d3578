#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "dialogs/ListObject.h"
#include "../support/TestSupport.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace corv;

namespace {

// Rows as a string of 0 and 1, for compact expectations.
std::string run(std::string rows, int32_t current, int32_t anchor)
{
    ListObjectRules::zzz_listmultiselect(
        int32_t(rows.size()), current, anchor, [&](int32_t i) { return rows.at(size_t(i)) == '1'; },
        [&](int32_t i, bool s) { rows.at(size_t(i)) = s ? '1' : '0'; });
    return rows;
}

std::string selection(const QListWidget& l)
{
    std::string s;
    for (int i = 0; i < l.count(); ++i)
        s += l.item(i)->isSelected() ? '1' : '0';
    return s;
}

} // namespace

TEST(ListObjectRules, RangeStepTakesTheAnchorRowsState)
{
    struct Row {
        const char* name;
        std::string rows;
        int32_t current, anchor;
        std::string expected;
    } rows[] = {
        {"below the anchor", "1000000", 5, 0, "1111110"},
        {"above the anchor", "0000010", 2, 5, "0011110"},
        {"on the anchor", "0100100", 4, 4, "0100100"},
        {"anchor not selected clears", "0111111", 4, 0, "0000011"},
        {"no anchor selects from row 0", "0000000", 3, -1, "1111000"},
        {"anchor beyond the rows", "0000", 2, 9, "0011"},
        {"no current row", "1000", -1, 0, "1000"},
        {"empty list", "", 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(run(r.rows, r.current, r.anchor), r.expected);
    }
}

class ListObjectTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    QListWidget list;
    ListObject helper;
    void SetUp() override
    {
        for (int i = 0; i < 12; ++i)
            list.addItem(QString("Row %1").arg(i));
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        list.resize(200, 400);
        list.show();
        helper.attach(&list);
    }
    QPoint at(int row) { return list.visualItemRect(list.item(row)).center(); }
    void settle() { QCoreApplication::processEvents(); }
};

TEST_F(ListObjectTest, DragAndShiftPressExtendTheSelection)
{
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at(2));
    settle();
    EXPECT_TRUE(helper.mousedown_flag);
    EXPECT_EQ(helper.last_mousedown_listindex, 2);
    QTest::mouseMove(list.viewport(), at(4));
    settle();
    QTest::mouseMove(list.viewport(), at(5));
    settle();
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at(5));
    settle();
    EXPECT_FALSE(helper.mousedown_flag);
    EXPECT_EQ(selection(list), "001111000000");

    // Shift-press on row 9 extends from the anchor (row 2) with its state.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(9));
    settle();
    EXPECT_EQ(selection(list), "001111111100");
    EXPECT_EQ(helper.last_mousedown_listindex, 9);

    // Shift with Ctrl is a plain press: row 11 toggles alone.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, at(11));
    settle();
    EXPECT_EQ(selection(list), "001111111101");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ListObjectTest, ListNotInSimpleModeIsReportedAndHandledAsSimple)
{
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setCurrentRow(3);
    helper.MouseDown(&list, 0);
    helper.MouseUp();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "List Object error - must be muliselect #1");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(helper.last_mousedown_listindex, 3);
}
