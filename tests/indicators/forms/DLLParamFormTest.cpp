// The Modify Parameter dialog through its widgets: the lists, the three layouts, the enabling
// rules, the checks of OK with their messages, Cancel and the keys.

#include "../../dialogs/DialogTestSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "indicators/forms/DLLParamForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace corv::test {
namespace {

const char* const kEquals = "The selected Indicator Input may not have a '=' in the name.";
const char* const kNoName = "The selected Indicator Input must have a valid name.";
const char* const kNoType = "The selected Indicator Input must have a valid value type (Time Series or Numeric Value).";
const char* const kArraySeries =
    "The selected declaration type must be ByRef(*) when assigning a Time Series to a parameter of a DLL Array Call.";
const char* const kOutputByVal =
    "The selected declaration type must be ByRef(*) when assigning an Indicator Output to a parameter.";
const char* const kDateByVal =
    "The selected declaration type must be ByRef(*) when assigning a Date variable to a parameter.";
const char* const kRow = "The Start Row must be a numeric value between 1 and 65536";
const char* const kColumn = "The Column must be between 'A' and 'IV'";

enum class Mode { UserLibrary, ExcelInput, ExcelOutput };

class DLLParamFormTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();

    static std::unique_ptr<DLLParamForm> open(Mode mode)
    {
        auto f = std::make_unique<DLLParamForm>();
        if (mode == Mode::UserLibrary)
            f->SetupDLL();
        else if (mode == Mode::ExcelInput)
            f->SetupExcelInput();
        else
            f->SetupExcelOutput();
        f->show();
        return f;
    }
    static QStringList items(const QComboBox* c)
    {
        QStringList out;
        for (int k = 0; k < c->count(); ++k)
            out << c->itemText(k);
        return out;
    }
    // Presses OK; the message shown, or "" when the dialog closed with CancelFlag false.
    QString pressOK(DLLParamForm& f)
    {
        boxes->calls.clear();
        f.CancelFlag = true;
        QTest::mouseClick(f.OK, Qt::LeftButton);
        if (boxes->calls.empty()) {
            EXPECT_FALSE(f.CancelFlag);
            EXPECT_FALSE(f.isVisible());
            return {};
        }
        EXPECT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].title, "Modify Parameter");
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
        EXPECT_TRUE(f.CancelFlag); // a failed OK leaves it as it was
        EXPECT_TRUE(f.isVisible());
        return boxes->calls[0].prompt;
    }
    static QPoint twipsAt(const QWidget* w)
    {
        return {int(std::lround(w->x() * ui::twipsPerPixelX())), int(std::lround(w->y() * ui::twipsPerPixelY()))};
    }
};

TEST_F(DLLParamFormTest, LoadedListsAndDesignState)
{
    DLLParamForm f;
    EXPECT_EQ(f.windowTitle(), "Modify DLL Parameter");
    EXPECT_EQ(items(f.DeclarationType),
              (QStringList{"ByVal Integer (int)", "ByVal Long (long)", "ByVal Single (float)", "ByVal Double (double)",
                           "ByRef Integer (int *)", "ByRef Long (long *)", "ByRef Single (float *)",
                           "ByRef Double (double *)"}));
    EXPECT_EQ(f.DeclarationType->currentIndex(), -1);
    EXPECT_EQ(f.DeclarationType->currentText(), "");
    EXPECT_EQ(items(f.NumericValueCombo),
              (QStringList{"Real Number", "Real Number not equal to 0", "Real Number > 0.0", "Real Number >= 0.0",
                           "Real Number > 2.0", "Integer", "Integer >= 0", "Integer >= 1", "Integer >= 2",
                           "Integer >= 3", "Integer >= 4", "Integer >= 5", "Integer >= 6", "Integer >= 8",
                           "Integer >= 10", "1 <= Integer <= 3", "1 <= Integer <= 4", "1 <= Integer <= 5",
                           "1 <= Integer <= 6", "1 <= Integer <= 8", "1 <= Integer <= 10",
                           "0.0 <= Percentage <= 100.0", "Time"}));
    EXPECT_EQ(f.NumericValueCombo->currentIndex(), 0);
    EXPECT_FALSE(f.NumericValueCombo->isEnabled());
    EXPECT_FALSE(f.CancelFlag);
    const QStringList captions{"As an Indicator &Input named:", "As the Indicator O&utput",
                               "As the number of &values in Time Series input(s)", "As the &Date",
                               "Ignore the &parameter"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(f.Use[k]->text(), captions[k]);
        EXPECT_FALSE(f.Use[k]->isChecked());
    }
    EXPECT_EQ(f.ValueType[0]->text(), "Time &Series (i.e. Close/Volume/Indicators)");
    EXPECT_EQ(f.ValueType[1]->text(), "&Numeric Value (i.e. 5/-10/4.53/0) of type:");
    EXPECT_EQ(f.SingleCell->text(), "Ins&ert in single cell only");
    EXPECT_TRUE(f.SingleCell->isHidden());
    EXPECT_FALSE(f.SingleCell->isEnabled());
    EXPECT_TRUE(f.Column->isHidden());
    EXPECT_TRUE(f.StartRow->isHidden());
    EXPECT_EQ(f.Label1[5]->text(), "How does the DLL expect this parameter to be passed?");
    EXPECT_EQ(f.Label1[0]->text(), "How should Corvane Trader utilize the parameter?");
    EXPECT_EQ(f.Label1[4], nullptr);
    EXPECT_EQ(f.height(), ui::twipsToPixelsY(4620));
    EXPECT_EQ(f.width(), ui::twipsToPixelsX(5385));
}

TEST_F(DLLParamFormTest, EachModeHasItsLayout)
{
    const struct {
        const char* name;
        Mode mode;
        const char* caption;
        const char* label5;
        int32_t topic;
        double buttonsTop;
        double height;
        // Shown: declaration, cell place, single cell, input part, Use(1, 2, 4), Use(3), Label1(0).
        bool declaration, cellPlace, singleCell, inputPart, otherUses, date, label0;
    } rows[] = {
        {"user library", Mode::UserLibrary, "Modify DLL Parameter",
         "How does the DLL expect this parameter to be passed?", 314, 4080, 4620, true, false, false, true, true, true,
         true},
        {"worksheet input", Mode::ExcelInput, "Modify Excel Input", "Where should Corvane Trader get the input from?", 43,
         3120, 3975, false, true, true, true, false, true, true},
        {"worksheet output", Mode::ExcelOutput, "Modify Excel Output",
         "Where should Corvane Trader get the output from?", 44, 960, 1815, false, true, false, false, false, false,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto f = open(row.mode);
        EXPECT_EQ(f->windowTitle(), row.caption);
        EXPECT_EQ(f->Label1[5]->text(), row.label5);
        EXPECT_EQ(f->helpTopic(), row.topic);
        EXPECT_EQ(f->height(), ui::twipsToPixelsY(row.height));
        for (QPushButton* b : {f->OK, f->Cancel, f->Help})
            EXPECT_EQ(b->y(), ui::twipsToPixelsY(row.buttonsTop));
        EXPECT_EQ(!f->DeclarationType->isHidden(), row.declaration);
        EXPECT_EQ(!f->Label1[1]->isHidden(), row.declaration);
        for (QWidget* w : {static_cast<QWidget*>(f->Column), static_cast<QWidget*>(f->StartRow),
                           static_cast<QWidget*>(f->Label1[2]), static_cast<QWidget*>(f->Label1[3])})
            EXPECT_EQ(!w->isHidden(), row.cellPlace);
        EXPECT_EQ(!f->SingleCell->isHidden(), row.singleCell);
        for (QWidget* w : {static_cast<QWidget*>(f->Use[0]), static_cast<QWidget*>(f->InputName),
                           static_cast<QWidget*>(f->ValueType[0]), static_cast<QWidget*>(f->ValueType[1]),
                           static_cast<QWidget*>(f->NumericValueCombo)})
            EXPECT_EQ(!w->isHidden(), row.inputPart);
        for (int k : {1, 2, 4})
            EXPECT_EQ(!f->Use[k]->isHidden(), row.otherUses);
        EXPECT_EQ(!f->Use[3]->isHidden(), row.date);
        EXPECT_EQ(!f->Label1[0]->isHidden(), row.label0);
        if (row.cellPlace) {
            EXPECT_EQ(twipsAt(f->Column), QPoint(1080, 360));
            EXPECT_EQ(twipsAt(f->StartRow), QPoint(3360, 360));
        }
    }
    auto input = open(Mode::ExcelInput);
    EXPECT_EQ(input->Label1[0]->text(), "How should Corvane Trader setup the input?");
    EXPECT_EQ(twipsAt(input->Use[3]), QPoint(360, 2760));
}

TEST_F(DLLParamFormTest, ChoicesEnableTheInputPartAndKeepItsValues)
{
    auto f = open(Mode::ExcelInput);
    // Visible from the start, the single-cell box waits for the input option with a number.
    EXPECT_FALSE(f->SingleCell->isEnabled());
    QTest::mouseClick(f->Use[0], Qt::LeftButton);
    EXPECT_TRUE(f->InputName->isEnabled());
    EXPECT_FALSE(f->SingleCell->isEnabled());
    QTest::mouseClick(f->ValueType[1], Qt::LeftButton);
    EXPECT_TRUE(f->NumericValueCombo->isEnabled());
    EXPECT_TRUE(f->SingleCell->isEnabled());
    QTest::mouseClick(f->ValueType[0], Qt::LeftButton); // both checked: the range stays enabled
    EXPECT_TRUE(f->NumericValueCombo->isEnabled());
    f->InputName->setText("Close");
    f->SingleCell->setChecked(true);
    f->NumericValueCombo->setCurrentIndex(5);

    f->Use[3]->setChecked(true); // a preset runs the rules as a click does
    for (QWidget* w : {static_cast<QWidget*>(f->ValueType[0]), static_cast<QWidget*>(f->ValueType[1]),
                       static_cast<QWidget*>(f->InputName), static_cast<QWidget*>(f->NumericValueCombo),
                       static_cast<QWidget*>(f->SingleCell)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(f->InputName->text(), "Close");
    EXPECT_TRUE(f->ValueType[1]->isChecked());
    EXPECT_TRUE(f->SingleCell->isChecked());
    EXPECT_EQ(f->NumericValueCombo->currentText(), "Integer");

    QTest::mouseClick(f->Use[0], Qt::LeftButton);
    EXPECT_TRUE(f->NumericValueCombo->isEnabled());
    EXPECT_TRUE(f->SingleCell->isEnabled());
    QTest::mouseClick(f->ValueType[1], Qt::LeftButton);
    EXPECT_FALSE(f->NumericValueCombo->isEnabled());
    EXPECT_FALSE(f->SingleCell->isEnabled());
    EXPECT_TRUE(f->ValueType[0]->isEnabled());

    // The hidden list and box of the user-library mode follow the same rules.
    auto d = open(Mode::UserLibrary);
    d->Use[0]->setChecked(true);
    d->ValueType[1]->setChecked(true);
    EXPECT_TRUE(d->SingleCell->isEnabled());
    EXPECT_TRUE(d->SingleCell->isHidden());
}

TEST_F(DLLParamFormTest, UserLibraryChecks)
{
    struct Row {
        const char* name;
        std::function<void(DLLParamForm&)> set;
        const char* message;
    };
    const auto input = [](const char* name, bool series, bool number, int declaration, bool arrayForm) {
        return [=](DLLParamForm& f) {
            f.Use[0]->setChecked(true);
            f.InputName->setText(name);
            f.ValueType[0]->setChecked(series);
            f.ValueType[1]->setChecked(number);
            f.DeclarationType->setCurrentIndex(declaration);
            f.Use[2]->setEnabled(arrayForm);
        };
    };
    const auto use = [](int k, int declaration) {
        return [=](DLLParamForm& f) {
            f.Use[k]->setChecked(true);
            f.DeclarationType->setCurrentIndex(declaration);
        };
    };
    const Row rows[] = {
        {"name with =", input("a=b", true, false, 6, false), kEquals},
        {"= before an empty type", input("=", false, false, 6, false), kEquals},
        {"empty name", input("", true, false, 6, false), kNoName},
        {"blank name passes", input("  ", true, false, 6, false), ""},
        {"no value type", input("Close", false, false, 6, false), kNoType},
        {"ByVal series in the array form", input("Close", true, false, 2, true), kArraySeries},
        {"ByVal series in the value form", input("Close", true, false, 2, false), ""},
        {"ByRef series in the array form", input("Close", true, false, 6, true), ""},
        {"ByVal number in the array form", input("Len", false, true, 0, true), ""},
        {"no declaration counts as ByVal", input("Close", true, true, -1, true), kArraySeries},
        {"ByVal output", use(1, 3), kOutputByVal},
        {"ByRef output", use(1, 7), ""},
        {"output without declaration", use(1, -1), kOutputByVal},
        {"ByVal date", use(3, 1), kDateByVal},
        {"ByRef date", use(3, 5), ""},
        {"number of values, any declaration", use(2, 0), ""},
        {"ignored, any declaration", use(4, -1), ""},
        {"no choice", [](DLLParamForm&) {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto f = open(Mode::UserLibrary);
        row.set(*f);
        EXPECT_EQ(pressOK(*f), row.message);
    }
}

TEST_F(DLLParamFormTest, WorksheetChecks)
{
    struct Row {
        const char* name;
        Mode mode;
        const char* startRow;
        const char* column;
        std::function<void(DLLParamForm&)> set;
        const char* message;
    };
    const auto none = [](DLLParamForm&) {};
    const auto badInput = [](DLLParamForm& f) {
        f.Use[0]->setChecked(true);
        f.InputName->setText("a=b");
    };
    const auto date = [](DLLParamForm& f) {
        f.Use[3]->setChecked(true);
        f.InputName->setText("");
    };
    const auto input = [](const char* name, bool series, bool number) {
        return [=](DLLParamForm& f) {
            f.Use[0]->setChecked(true);
            f.InputName->setText(name);
            f.ValueType[0]->setChecked(series);
            f.ValueType[1]->setChecked(number);
        };
    };
    const Row rows[] = {
        {"row 1", Mode::ExcelOutput, "1", "A", none, ""},
        {"row 65536", Mode::ExcelOutput, "65536", "IV", none, ""},
        {"row 2.5", Mode::ExcelOutput, "2.5", "iv", none, ""},
        {"column with blanks", Mode::ExcelOutput, "3", " a ", none, ""},
        {"row 0", Mode::ExcelOutput, "0", "A", none, kRow},
        {"row -3", Mode::ExcelOutput, "-3", "A", none, kRow},
        {"row 65537", Mode::ExcelOutput, "65537", "A", none, kRow},
        {"row word", Mode::ExcelOutput, "first", "A", none, kRow},
        {"row empty", Mode::ExcelOutput, "", "A", none, kRow},
        {"bad row and column", Mode::ExcelOutput, "0", "IW", none, kRow},
        {"column IW", Mode::ExcelOutput, "1", "IW", none, kColumn},
        {"column A1", Mode::ExcelOutput, "1", "A1", none, kColumn},
        {"column number", Mode::ExcelOutput, "1", "7", none, kColumn},
        {"column empty", Mode::ExcelOutput, "1", "", none, kColumn},
        {"bad input name after a bad column", Mode::ExcelInput, "1", "IW", badInput, kColumn},
        {"bad input name", Mode::ExcelInput, "1", "B", badInput, kEquals},
        {"input without name", Mode::ExcelInput, "1", "B", input("", true, false), kNoName},
        {"input without type", Mode::ExcelInput, "1", "B", input("Close", false, false), kNoType},
        {"good input", Mode::ExcelInput, "1", "B", input("Close", false, true), ""},
        {"the date checks only the place", Mode::ExcelInput, "1", "B", date, ""},
        {"nothing chosen", Mode::ExcelInput, "1", "B", none, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto f = open(row.mode);
        f->StartRow->setText(row.startRow);
        f->Column->setText(row.column);
        row.set(*f);
        EXPECT_EQ(pressOK(*f), row.message);
    }
}

TEST_F(DLLParamFormTest, MendingOneEntryBringsTheNextMessage)
{
    auto f = open(Mode::ExcelInput);
    QTest::keyClicks(f->StartRow, "0");
    QTest::keyClicks(f->Column, "A1");
    EXPECT_EQ(pressOK(*f), kRow);
    f->StartRow->setText("12");
    EXPECT_EQ(pressOK(*f), kColumn);
    f->Column->setText("c");
    EXPECT_EQ(pressOK(*f), "");
    EXPECT_EQ(f->Column->text(), "c"); // the caller trims and upper-cases it
}

TEST_F(DLLParamFormTest, CancelAndTheKeys)
{
    // Cancel after a failed OK.
    auto f = open(Mode::ExcelOutput);
    EXPECT_EQ(pressOK(*f), kRow);
    f->CancelFlag = false;
    QTest::mouseClick(f->Cancel, Qt::LeftButton);
    EXPECT_TRUE(f->CancelFlag);
    EXPECT_FALSE(f->isVisible());

    // Escape cancels, Enter presses OK.
    auto e = open(Mode::ExcelOutput);
    QTest::keyClick(e.get(), Qt::Key_Escape);
    EXPECT_TRUE(e->CancelFlag);
    EXPECT_FALSE(e->isVisible());
    auto k = open(Mode::ExcelOutput);
    k->StartRow->setText("4");
    k->Column->setText("D");
    k->CancelFlag = true;
    QTest::keyClick(k.get(), Qt::Key_Return);
    EXPECT_FALSE(k->CancelFlag);
    EXPECT_FALSE(k->isVisible());
    EXPECT_TRUE(boxes->calls.size() == 1); // the failed OK above only
}

TEST_F(DLLParamFormTest, EachModeShowsItsHelpAndTutorTopic)
{
    ScopedPlacementHost placement(QRect(100, 100, 800, 600));
    placement.host->tutor = true;
    QORTEX1::globals().MainformLoadedFlag = true;
    const struct {
        Mode mode;
        int topic;
    } rows[] = {{Mode::UserLibrary, 314}, {Mode::ExcelInput, 43}, {Mode::ExcelOutput, 44}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.topic);
        auto f = open(row.mode);
        ASSERT_FALSE(placement.host->tutorTopics.empty());
        EXPECT_EQ(placement.host->tutorTopics.back(), row.topic);
        QTest::mouseClick(f->Help, Qt::LeftButton);
        ASSERT_FALSE(placement.host->helpTopics.empty());
        EXPECT_EQ(placement.host->helpTopics.back(), row.topic);
        EXPECT_TRUE(f->isVisible());
    }
}

TEST_F(DLLParamFormTest, BugReportKey)
{
    auto reports = err::ScriptedErrorDialog::install();
    auto f = open(Mode::UserLibrary);
    QTest::keyClick(f.get(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(f.get(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(reports->calls.empty());
    QTest::keyClick(f.get(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(reports->calls.size(), 1u);
    EXPECT_EQ(reports->calls[0].facts.number, 18);
    EXPECT_EQ(reports->calls[0].facts.description, "User generated Bug Report");
    EXPECT_EQ(reports->calls[0].facts.moduleName, "DLLParamForm");
    EXPECT_EQ(reports->calls[0].facts.procedureName, "Form_KeyDown");
    EXPECT_TRUE(f->isVisible());
}

} // namespace
} // namespace corv::test
