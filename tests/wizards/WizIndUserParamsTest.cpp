// The user-library page's Modify Parameter button: each kind of row preset into the dialog,
// edited through its widgets and written back, or left alone on Cancel.

#include "../dialogs/DialogTestSupport.h"
#include "../indicators/forms/ModalDriver.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/ui/MessageBox.h"
#include "indicators/forms/DLLParamForm.h"
#include "wizards/WizIndUserParams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace corv::test {
namespace {

using WizInd::UserLibraryPage;
using WizInd::UserParamRow;

constexpr int16_t kArrayCall = 10000;
constexpr int16_t kValueCall = 10001;
constexpr int16_t kWorksheet = 10004;

class WizIndUserParamsTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();

    static UserLibraryPage libraryPage(int16_t code)
    {
        UserLibraryPage p;
        p.functionCode = code;
        p.rows = {
            {"Input(Close)", "ByRef Single (float *)", "", "Time Series or Numeric Value(Integer >= 1)", "", "", ""},
            {"Output", "ByVal Long (long)", "", "", "", "", ""},
        };
        return p;
    }
    static UserLibraryPage worksheetPage()
    {
        UserLibraryPage p;
        p.functionCode = kWorksheet;
        p.rows = {
            {"", "", "Input(Len)", "Numeric Value(Integer)", "Yes", "5", "c"},
            {"", "", "Date", "", "", "2", "A"},
            {"", "", "", "", "", "2", "E"},
        };
        return p;
    }
};

TEST_F(WizIndUserParamsTest, AUserLibraryInputIsPresetEditedAndWrittenBack)
{
    UserLibraryPage page = libraryPage(kArrayCall);
    whenShown<DLLParamForm>([](DLLParamForm& f) {
        EXPECT_EQ(f.windowTitle(), "Modify DLL Parameter");
        EXPECT_TRUE(f.Use[0]->isChecked());
        EXPECT_EQ(f.InputName->text(), "Close");
        EXPECT_TRUE(f.ValueType[0]->isChecked());
        EXPECT_TRUE(f.ValueType[1]->isChecked());
        EXPECT_EQ(f.NumericValueCombo->currentText(), "Integer >= 1");
        EXPECT_TRUE(f.NumericValueCombo->isEnabled());
        EXPECT_EQ(f.DeclarationType->currentText(), "ByRef Single (float *)");
        EXPECT_TRUE(f.Use[2]->isEnabled());
        // A ByVal series is refused in the array form.
        f.DeclarationType->setCurrentText("ByVal Single (float)");
        QTest::mouseClick(f.OK, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.ValueType[0], Qt::LeftButton);
        f.InputName->setText("High");
        f.NumericValueCombo->setCurrentText("Real Number");
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    WizInd::DLLModifyParam_Click(page, 1);
    EXPECT_EQ(boxes->prompts(), QStringList{"The selected declaration type must be ByRef(*) when assigning a Time "
                                            "Series to a parameter of a DLL Array Call."});
    EXPECT_EQ(page.rows[0].use, "Input(High)");
    EXPECT_EQ(page.rows[0].declaration, "ByVal Single (float)");
    EXPECT_EQ(page.rows[0].valueType, "Numeric Value(Real Number)");
    EXPECT_EQ(page.editedRows, std::set<int>{1});
}

TEST_F(WizIndUserParamsTest, OtherUsesAndCancel)
{
    // The value form of the call has no number of values; Cancel leaves the row. The tutor
    // goes back to the page's topic.
    ScopedPlacementHost placement(QRect(100, 100, 800, 600));
    placement.host->tutor = true;
    QORTEX1::globals().MainformLoadedFlag = true;
    UserLibraryPage page = libraryPage(kValueCall);
    page.helpTopic = 301;
    whenShown<DLLParamForm>([](DLLParamForm& f) {
        EXPECT_TRUE(f.Use[1]->isChecked());
        EXPECT_EQ(f.InputName->text(), "Param #2");
        EXPECT_FALSE(f.InputName->isEnabled());
        EXPECT_FALSE(f.Use[2]->isEnabled());
        QTest::mouseClick(f.OK, Qt::LeftButton); // ByVal output refused
        QTest::mouseClick(f.Cancel, Qt::LeftButton);
    });
    WizInd::DLLModifyParam_Click(page, 2);
    EXPECT_EQ(boxes->prompts().size(), 1);
    EXPECT_EQ(page.rows[1].use, "Output");
    EXPECT_EQ(page.rows[1].declaration, "ByVal Long (long)");
    EXPECT_TRUE(page.editedRows.empty());
    EXPECT_EQ(placement.host->tutorTopics, (std::vector<int>{314, 301}));

    // Choosing another use empties the value-type text.
    page = libraryPage(kArrayCall);
    whenShown<DLLParamForm>([](DLLParamForm& f) {
        QTest::mouseClick(f.Use[2], Qt::LeftButton);
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    WizInd::DLLModifyParam_Click(page, 1);
    EXPECT_EQ(page.rows[0].use, "# of Bars");
    EXPECT_EQ(page.rows[0].valueType, "");
}

TEST_F(WizIndUserParamsTest, WorksheetRows)
{
    UserLibraryPage page = worksheetPage();
    whenShown<DLLParamForm>([](DLLParamForm& f) {
        EXPECT_EQ(f.windowTitle(), "Modify Excel Input");
        EXPECT_TRUE(f.Use[0]->isChecked());
        EXPECT_EQ(f.InputName->text(), "Len");
        EXPECT_FALSE(f.ValueType[0]->isChecked());
        EXPECT_TRUE(f.ValueType[1]->isChecked());
        EXPECT_EQ(f.NumericValueCombo->currentText(), "Integer");
        EXPECT_TRUE(f.SingleCell->isChecked());
        EXPECT_TRUE(f.SingleCell->isEnabled());
        EXPECT_EQ(f.StartRow->text(), "5");
        EXPECT_EQ(f.Column->text(), "c");
        QTest::mouseClick(f.ValueType[0], Qt::LeftButton);
        f.Column->setText(" d ");
        f.StartRow->setText(" 7");
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    WizInd::DLLModifyParam_Click(page, 1);
    EXPECT_EQ(page.rows[0].name, "Input(Len)");
    EXPECT_EQ(page.rows[0].valueType, "Time Series or Numeric Value(Integer)");
    EXPECT_EQ(page.rows[0].singleCell, "Yes");
    EXPECT_EQ(page.rows[0].startRow, " 7");
    EXPECT_EQ(page.rows[0].column, "D");

    // Without a number the single-cell text is cleared, though the box stays checked.
    whenShown<DLLParamForm>([](DLLParamForm& f) {
        QTest::mouseClick(f.ValueType[1], Qt::LeftButton);
        EXPECT_TRUE(f.SingleCell->isChecked());
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    WizInd::DLLModifyParam_Click(page, 1);
    EXPECT_EQ(page.rows[0].valueType, "Time Series");
    EXPECT_EQ(page.rows[0].singleCell, "");

    whenShown<DLLParamForm>([](DLLParamForm& f) {
        EXPECT_TRUE(f.Use[3]->isChecked());
        EXPECT_EQ(f.InputName->text(), "Param #2");
        f.Column->setText("b");
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    WizInd::DLLModifyParam_Click(page, 2);
    EXPECT_EQ(page.rows[1].name, "Date");
    EXPECT_EQ(page.rows[1].valueType, "");
    EXPECT_EQ(page.rows[1].column, "B");

    whenShown<DLLParamForm>([](DLLParamForm& f) {
        EXPECT_EQ(f.windowTitle(), "Modify Excel Output");
        EXPECT_EQ(f.StartRow->text(), "2");
        f.Column->setText("iv");
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    WizInd::DLLModifyParam_Click(page, 3);
    EXPECT_EQ(page.rows[2].column, "IV");
    EXPECT_EQ(page.rows[2].name, "");
    EXPECT_EQ(page.editedRows, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(boxes->calls.empty());
}

} // namespace
} // namespace corv::test
