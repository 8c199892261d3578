#include "../IndicatorTestSupport.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/ui/MessageBox.h"
#include "indicators/ParamSpace.h"
#include "indicators/forms/ParamMap.h"
#include "indicators/forms/ParameterForm/ParameterForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "dialogs/HelpMod.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;
using ParamMapRules::MapRow;

namespace {

const QString kTitle = "Modify Parameter's display properties";

struct FakeOpener : ParamMapParent {
    std::vector<MapRow> rows;
    std::vector<MapRow> mapRows() const override { return rows; }
};

std::vector<MapRow> fixtureRows()
{
    return {
        {"Avg Period", "1", "Period", "Integer >= 1", "14", "1 to 14", 99},
        {"Avg Input", "2", "Input", "Data Stream or Prediction", "", "", 100},
        {"Band Input", "2", "Input", "Data Stream, Prediction, or Numeric Value", "", "", 120},
        {"Band Width", "1", "Period", "Integer >= 2", "14", "2 to 9", 44},
        {"Lag", "Hidden", "", "Integer >= 1", "3", "", 20},
        {"Start", "Hidden", "", "Data Stream or Prediction", "Date", "", 9500},
        {"Source", "5", "Source", "Data Stream or Prediction", "", "", 0},
        {"Rules", "Hidden", "", "Trading Strategy", "", "", 20000},
    };
}

QStringList listTexts(const QListWidget* list)
{
    QStringList out;
    for (int k = 0; k < list->count(); ++k)
        out << list->item(k)->text();
    return out;
}

void typeNumber(ParameterForm& f, const QString& text)
{
    f.Value->selectAll();
    QTest::keyClicks(f.Value, text);
    QTest::mouseClick(f.OK, Qt::LeftButton);
}

class ParamMapTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    FakeOpener opener;
    std::unique_ptr<ParamMap> map;

    void SetUp() override
    {
        opener.rows = fixtureRows();
        QApplication::setKeyboardInputInterval(1);
    }
    void TearDown() override { ParameterForm::dataCollection() = nullptr; }

    // Prepares the dialog for row sel (1-based) as its opener does and shows it.
    ParamMap& open(int16_t sel)
    {
        map = std::make_unique<ParamMap>(&opener, sel);
        map->addNumbers(int(opener.rows.size()));
        const MapRow& row = opener.rows[size_t(sel - 1)];
        if (row.paramNum == "Hidden") {
            map->Hidden->setChecked(true);
            map->Default->setText(row.defaultText);
        } else {
            map->ParamNum->setCurrentIndex(map->ParamNum->findText(row.paramNum));
            map->NotHidden->setChecked(true);
        }
        map->DefaultCheck->setChecked(!row.defaultText.isEmpty());
        const auto ends = ParamMapRules::splitRange(row.range);
        map->ParamSpace[0]->setText(ends.low);
        map->ParamSpace[1]->setText(ends.high);
        map->show();
        return *map;
    }
    void choose(const QString& number)
    {
        QTest::qWait(5); // past the keyboard search interval
        QTest::keyClicks(map->ParamNum, number);
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const auto& c : boxes->calls) {
            EXPECT_EQ(c.title, kTitle);
            EXPECT_EQ(c.buttons, ui::vbOKOnly);
            out << c.prompt;
        }
        return out;
    }
};

} // namespace

TEST_F(ParamMapTest, LoadAndHidingKeepTheControlsConsistent)
{
    ParamMap& m = open(2); // a data series: may not be hidden
    EXPECT_EQ(m.windowTitle(), kTitle);
    EXPECT_FALSE(m.Hidden->isEnabled());
    EXPECT_TRUE(m.NotHidden->isChecked());
    EXPECT_FALSE(m.Default->isEnabled());
    EXPECT_FALSE(m.ModifyDefault->isEnabled());
    EXPECT_EQ(m.ParamNum->currentText(), "2");
    EXPECT_EQ(m.ParamName->text(), "Input");
    EXPECT_EQ(listTexts(m.List1), (QStringList{"Avg Input", "Band Input"}));

    // A hidden numeric parameter without a number: switching back and forth lists it once.
    ParamMap& h = open(5);
    EXPECT_TRUE(h.Hidden->isEnabled());
    EXPECT_FALSE(h.ParamNum->isEnabled());
    EXPECT_FALSE(h.ParamSpace[0]->isEnabled());
    EXPECT_TRUE(h.ModifyDefault->isEnabled());
    QTest::mouseClick(h.NotHidden, Qt::LeftButton);
    EXPECT_TRUE(h.ParamNum->isEnabled());
    EXPECT_EQ(h.ParamName->text(), "Lag");
    // The default 3 gives the default range of code 20, and the range boxes come on.
    const auto ends = ParamMapRules::splitRange(QORTEX1::ind_get_paramspace(20, 3));
    EXPECT_EQ(h.ParamSpace[0]->text(), ends.low);
    EXPECT_EQ(h.ParamSpace[1]->text(), ends.high);
    EXPECT_TRUE(h.ParamSpace[1]->isEnabled());
    QTest::mouseClick(h.Hidden, Qt::LeftButton);
    EXPECT_FALSE(h.ParamName->isEnabled());
    EXPECT_EQ(h.ParamSpace[0]->text(), "");
    EXPECT_FALSE(h.ParamSpaceLabel[1]->isEnabled());
    QTest::mouseClick(h.NotHidden, Qt::LeftButton);
    EXPECT_EQ(listTexts(h.List1), QStringList{"Lag"});
    QTest::mouseClick(h.DefaultCheck, Qt::LeftButton);
    EXPECT_FALSE(h.Default->isEnabled());
    EXPECT_FALSE(h.ModifyDefault->isEnabled());
    EXPECT_EQ(h.Default->text(), "3");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ParamMapTest, ChoosingANumberAdoptsOrRestores)
{
    ParamMap& m = open(5); // "Lag", code 20, hidden
    QTest::mouseClick(m.NotHidden, Qt::LeftButton);
    choose("1");
    EXPECT_EQ(m.ParamNum->currentText(), "1");
    EXPECT_EQ(m.ParamName->text(), "Period");
    EXPECT_EQ(m.Default->text(), "14");
    EXPECT_EQ(m.ParamSpace[0]->text(), "1");
    EXPECT_EQ(m.ParamSpace[1]->text(), "14");
    EXPECT_EQ(listTexts(m.List1), (QStringList{"Lag", "Avg Period", "Band Width"}));
    EXPECT_EQ(m.InitParamNum, "1");

    // A number held by data series is refused; the previous number and its group come back.
    m.ParamName->setText("typed");
    choose("2");
    EXPECT_EQ(prompts(), QStringList{"You may not select this Parameter Number because it currently maps to a Data "
                                     "Series, Trading Strategy, or Date parameter."});
    EXPECT_EQ(m.ParamNum->currentText(), "1");
    EXPECT_EQ(m.ParamName->text(), "Period");

    // A number nobody has keeps the name and default shown.
    choose("7");
    EXPECT_EQ(m.ParamName->text(), "Period");
    EXPECT_EQ(listTexts(m.List1), QStringList{"Lag"});
}

TEST_F(ParamMapTest, RefusedWithoutAPreviousNumberLeavesNoSelection)
{
    // Code 0 is refused even beside itself, so the opener's own number does not stick.
    ParamMap& m = open(7);
    EXPECT_EQ(prompts(), QStringList{"You may not select this Parameter Number because it currently maps to a non-Data "
                                     "Series parameter."});
    EXPECT_EQ(m.ParamNum->currentIndex(), -1);
    EXPECT_EQ(listTexts(m.List1), QStringList{"Source"});
    QTest::mouseClick(m.OK, Qt::LeftButton);
    EXPECT_EQ(prompts().last(), "You must enter the Parameter Number to continue.");
    EXPECT_TRUE(m.isVisible());
}

TEST_F(ParamMapTest, OkChecksThenHides)
{
    ParamMap& m = open(5);
    m.ParamName->setText("a=b");
    QTest::mouseClick(m.OK, Qt::LeftButton);
    EXPECT_EQ(prompts(), QStringList{"The selected Parameter Name may not have a '=' in the name."});
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(HelpMod::globals().tutorUnloads, 0);
    m.ParamName->clear();
    QTest::mouseClick(m.OK, Qt::LeftButton);
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(m.CancelFlag);
    EXPECT_EQ(m.Parent, nullptr);
    // Closed while the Interactive Tutor is off, the dialog closes the tutor window.
    EXPECT_EQ(HelpMod::globals().tutorUnloads, 1);

    ParamMap& c = open(1);
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(c.CancelFlag);
    EXPECT_EQ(HelpMod::globals().tutorUnloads, 2);
}

TEST_F(ParamMapTest, DefaultEditedInTheParameterEditor)
{
    ParamMap& m = open(5);
    QTest::mouseClick(m.NotHidden, Qt::LeftButton);
    choose("1");
    ASSERT_TRUE(m.ModifyDefault->isEnabled());
    // 1 is below the domain of "Band Width", which shares the number: refused, nothing changes.
    whenShown<ParameterForm>([](ParameterForm& f) {
        EXPECT_EQ(f.windowTitle(), "Edit Parameter - Lag");
        EXPECT_EQ(f.paramcode, 20);
        EXPECT_EQ(f.Value->text(), "14");
        typeNumber(f, "1");
    });
    QTest::mouseClick(m.ModifyDefault, Qt::LeftButton);
    EXPECT_EQ(prompts(), QStringList{"The value that you selected does not satisfy the parameter Band Width(Integer >= "
                                     "2), which is mapped to this parameter number."});
    EXPECT_EQ(m.Default->text(), "14");
    EXPECT_EQ(m.ParamSpace[0]->text(), "1");

    whenShown<ParameterForm>([](ParameterForm& f) { typeNumber(f, "5"); });
    QTest::mouseClick(m.ModifyDefault, Qt::LeftButton);
    EXPECT_EQ(m.Default->text(), "5");
    const auto ends = ParamMapRules::splitRange(QORTEX1::ind_get_paramspace(20, 5));
    EXPECT_EQ(m.ParamSpace[0]->text(), ends.low);
    EXPECT_EQ(m.ParamSpace[1]->text(), ends.high);
    EXPECT_TRUE(m.ParamSpace[0]->isEnabled());

    // Cancelled: default and range stay.
    whenShown<ParameterForm>([](ParameterForm& f) { QTest::keyClick(&f, Qt::Key_Escape); });
    QTest::mouseClick(m.ModifyDefault, Qt::LeftButton);
    EXPECT_EQ(m.Default->text(), "5");
    EXPECT_EQ(prompts().size(), 1);
}

TEST_F(ParamMapTest, DataSeriesDefaultsAndTheChartFlag)
{
    auto prices = makePrices();
    auto offered = refTo(prices);
    ParameterForm::dataCollection() = [&](QWidget*) { return std::vector<std::shared_ptr<OutputObject>>{offered}; };
    QWidget chart;
    // A series-or-number parameter beside a data series edits with the data-series code.
    ParamMap& m = open(3);
    m.graph = &chart;
    QTest::mouseClick(m.DefaultCheck, Qt::LeftButton);
    whenShown<ParameterForm>([](ParameterForm& f) {
        EXPECT_EQ(f.paramcode, 100);
        EXPECT_FALSE(f.Value->isEnabled());
        ASSERT_EQ(f.Series->count(), 1);
        QTest::mouseClick(f.Series->viewport(), Qt::LeftButton, {}, f.Series->visualItemRect(f.Series->item(0)).center());
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    QTest::mouseClick(m.ModifyDefault, Qt::LeftButton);
    EXPECT_EQ(m.Default->text(), offered->name());
    EXPECT_EQ(m.ParamSpace[0]->text(), "");
    EXPECT_FALSE(m.ParamSpace[1]->isEnabled());
    EXPECT_FALSE(m.ParamSpaceLabel[0]->isEnabled());

    // A trading strategy: the chart offers strategies while the editor is open, also on Cancel.
    ParamMap& s = open(8);
    s.graph = &chart;
    QTest::mouseClick(s.NotHidden, Qt::LeftButton);
    QTest::mouseClick(s.DefaultCheck, Qt::LeftButton);
    bool flagWhileOpen = false;
    whenShown<ParameterForm>([&](ParameterForm& f) {
        flagWhileOpen = chart.property("GDCTradingAction").toBool();
        QTest::mouseClick(f.Cancel, Qt::LeftButton);
    });
    QTest::mouseClick(s.ModifyDefault, Qt::LeftButton);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(chart.property("GDCTradingAction").toBool());

    // A date parameter opens no editor.
    ParamMap& d = open(6);
    QTest::mouseClick(d.DefaultCheck, Qt::LeftButton);
    QTest::mouseClick(d.DefaultCheck, Qt::LeftButton);
    QTest::mouseClick(d.ModifyDefault, Qt::LeftButton);
    EXPECT_EQ(prompts(), QStringList{"The date parameter can not be modified."});
}

TEST_F(ParamMapTest, BugReportKeyOnTheDialog)
{
    auto reports = err::ScriptedErrorDialog::install();
    ParamMap& m = open(1);
    QTest::keyClick(&m, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&m, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(reports->calls.empty());
    QTest::keyClick(&m, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(reports->calls.size(), 1u);
    EXPECT_EQ(reports->calls[0].facts.number, 18);
    EXPECT_EQ(reports->calls[0].facts.description, "User generated Bug Report");
    EXPECT_TRUE(m.isVisible());
}
