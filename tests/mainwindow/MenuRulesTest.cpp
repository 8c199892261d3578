// The menu update's rules as a table: chart-window states in, the properties the update sets out.
#include "mainwindow/MenuRules.h"

#include "../support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace corv::test {
namespace {

using MenuRules::ChartState;
using MenuRules::Prop;

// One expected property: a value, or nullopt when the update must leave it alone.
struct Expect {
    const char* item;
    Prop prop;
    std::optional<QVariant> value;
};

struct Row {
    const char* name;
    std::optional<ChartState> chart;
    int16_t mode = 1;
    int32_t tool = 0;
    std::vector<Expect> expects;
    MenuRules::Inputs extra{}; // the read-back values (chart, mode and tool taken from the row)
};

ChartState chartWith(std::function<void(ChartState&)> f)
{
    ChartState c;
    f(c);
    return c;
}

const QVariant on = true, off = false;

TEST(MenuRules, TableOfChartWindowStates)
{
    const std::vector<Row> rows = {
        {"no chart window",
         std::nullopt,
         1,
         0,
         {{"File_New", Prop::Enabled, on},
          {"File_Open", Prop::Enabled, on},
          {"File_Close", Prop::Enabled, off},
          {"File_CloseAll", Prop::Enabled, off},
          {"File_Save", Prop::Enabled, off},
          {"File_SaveAs", Prop::Enabled, off},
          {"File_SaveAsTemplate", Prop::Enabled, off},
          {"File_SaveWorkspace", Prop::Enabled, off},
          {"File_Print", Prop::Enabled, off},
          {"File_Email", Prop::Enabled, off},
          {"File_ScanTickerSymbols", Prop::Enabled, std::nullopt},
          {"Edit_Menu", Prop::Visible, off},
          {"Chart_Menu", Prop::Visible, off},
          {"Insert_Menu", Prop::Visible, off},
          {"FormatMenu", Prop::Visible, off},
          {"DrawingMenu", Prop::Visible, off},
          {"Window_Menu", Prop::Visible, off},
          {"Tools_Menu", Prop::Visible, on},
          {"Tools_DataExport_Menuitem", Prop::Enabled, off},
          {"Tools_RealTimeServer_MenuItem", Prop::Visible, on},
          {"Tools_DataDirectory_MenuItem", Prop::Visible, off},
          {"Tools_DataDownload_MenuItem", Prop::Visible, off},
          {"ADC_Menu", Prop::Visible, off},
          {"StandardNew_Toolbar#1", Prop::Enabled, on},
          {"StandardNew_Toolbar#2", Prop::Enabled, on},
          {"StandardNew_Toolbar#3", Prop::Enabled, off},
          {"StandardNew_Toolbar#5", Prop::Enabled, off},
          {"StandardNew_Toolbar#7", Prop::Enabled, off},
          {"View_Toolbar#1", Prop::Checked, off},
          {"View_Toolbar#2", Prop::Checked, off},
          {"View_Toolbar#1", Prop::Enabled, off},
          {"View_Toolbar#4", Prop::Enabled, off},
          {"Chart_ZoomOut_MenuItem", Prop::Enabled, std::nullopt},
          {"Window_Toolbar#1", Prop::Enabled, off},
          {"Format_Toolbar#1", Prop::Enabled, off},
          {"Format_Toolbar#2", Prop::Enabled, off},
          {"StatusBar1", Prop::Visible, off},
          {"Chart_ChartView_MenuItem", Prop::Checked, std::nullopt}}},
        {"no chart window, drawing mode: only the Color button",
         std::nullopt,
         11,
         7,
         {{"Format_Toolbar#1", Prop::Enabled, off},
          {"Format_Toolbar#2", Prop::Enabled, on},
          {"Drawing_Rectangle_MenuItem", Prop::Checked, on}}},
        {"chart in its snapshot view",
         chartWith([](ChartState& c) {
             c.GraphFlag = false;
             c.SnapShotFlag = true;
         }),
         1,
         0,
         {{"Chart_ChartView_MenuItem", Prop::Checked, off},
          {"Chart_SnapshotView_MenuItem", Prop::Checked, on},
          {"File_Print", Prop::Enabled, on},
          {"File_Email", Prop::Enabled, on},
          {"StandardNew_Toolbar#5", Prop::Enabled, on},
          {"Chart_CrossHair_MenuItem", Prop::Enabled, off},
          {"Chart_FullScreen_MenuItem", Prop::Enabled, off},
          {"Chart_FullScreen_MenuItem", Prop::Visible, std::nullopt},
          {"Chart_ZoomIn_MenuItem", Prop::Enabled, off},
          {"View_Toolbar#1", Prop::Checked, off},
          {"View_Toolbar#3", Prop::Enabled, off},
          {"StatusBar1", Prop::Visible, on}}},
        {"one selected indicator, clipboard empty",
         chartWith([](ChartState& c) {
             c.GraphSelections = 1;
             c.selectedType = 100;
         }),
         1,
         0,
         {{"Edit_Cut_MenuItem", Prop::Enabled, on},
          {"Edit_Copy_MenuItem", Prop::Enabled, on},
          {"Edit_Paste_MenuItem", Prop::Enabled, off},
          {"Edit_Delete_MenuItem", Prop::Enabled, on},
          {"Edit_ModifyData_MenuItem", Prop::Caption, QStringLiteral("&Modify Selected Indicator ...")},
          {"Edit_ModifyData_MenuItem", Prop::Enabled, on},
          {"Edit_RenameData_MenuItem", Prop::Visible, off},
          {"Edit_RenameData_MenuItem", Prop::Caption, QStringLiteral("&Rename Selected Indicator ...")},
          {"Format_Data_MenuItem", Prop::Caption, QStringLiteral("&Format Selected Indicator ...")},
          {"Format_Data_MenuItem", Prop::Enabled, on},
          {"PopUp_Modify_MenuItem", Prop::Caption, QStringLiteral("&Modify Selected Indicator ...")},
          {"PopUp_FormatData_MenuItem", Prop::Caption, QStringLiteral("&Format Selected Indicator ...")},
          {"PopUp_Cut_MenuItem", Prop::Visible, on},
          {"PopUp_Cut_MenuItem", Prop::Enabled, on},
          {"PopUp_Paste_MenuItem", Prop::Enabled, off},
          {"PopUp_Modify_MenuItem", Prop::Visible, on},
          {"PopUp_FormatData_MenuItem", Prop::Visible, on},
          {"PopUp_ZoomIn_MenuItem", Prop::Visible, off},
          {"PopUp_Recalculate_MenuItem", Prop::Visible, off},
          {"PopUp_RenameData_MenuItem", Prop::Visible, off},
          {"Format_Toolbar#1", Prop::Enabled, on}}},
        {"one selected synthetic instrument",
         chartWith([](ChartState& c) {
             c.GraphSelections = 1;
             c.selectedType = 270;
         }),
         1,
         0,
         {{"Edit_ModifyData_MenuItem", Prop::Caption, QStringLiteral("&Modify Selected Data ...")},
          {"Edit_ModifyData_MenuItem", Prop::Enabled, off},
          {"Format_Data_MenuItem", Prop::Caption, QStringLiteral("&Format Selected Data ...")}}},
        {"one selected data source",
         chartWith([](ChartState& c) {
             c.GraphSelections = 1;
             c.selectedType = 140;
         }),
         1,
         0,
         {{"Edit_ModifyData_MenuItem", Prop::Caption, QStringLiteral("&Modify Selected Data File(s) ...")},
          {"Edit_ModifyData_MenuItem", Prop::Enabled, on}}},
        {"two selected series keep the plain captions",
         chartWith([](ChartState& c) { c.GraphSelections = 2; }),
         1,
         0,
         {{"Edit_ModifyData_MenuItem", Prop::Caption, QStringLiteral("&Modify ...")},
          {"Edit_ModifyData_MenuItem", Prop::Enabled, std::nullopt},
          {"Edit_RenameData_MenuItem", Prop::Enabled, std::nullopt},
          {"Format_Data_MenuItem", Prop::Caption, std::nullopt},
          {"PopUp_FormatData_MenuItem", Prop::Caption, QStringLiteral("Format &Data ...")}}},
        {"only drawings selected",
         chartWith([](ChartState& c) { c.GraphUserAnnotationSelections = 2; }),
         1,
         0,
         {{"Edit_Cut_MenuItem", Prop::Enabled, off},
          {"Edit_Copy_MenuItem", Prop::Enabled, off},
          {"Edit_Paste_MenuItem", Prop::Enabled, off},
          {"Edit_Delete_MenuItem", Prop::Enabled, on},
          {"Edit_Format_MenuItem", Prop::Enabled, off},
          {"Format_Data_MenuItem", Prop::Enabled, off},
          {"Format_Toolbar#1", Prop::Enabled, off},
          {"Format_Toolbar#2", Prop::Enabled, on}}},
        {"nothing selected, copies on the chart clipboard",
         chartWith([](ChartState& c) { c.GraphClipBoard = 1; }),
         1,
         0,
         {{"Edit_Paste_MenuItem", Prop::Enabled, on},
          {"Edit_Cut_MenuItem", Prop::Enabled, off},
          {"Edit_Configuration_MenuItem", Prop::Enabled, on},
          {"PopUp_Cut_MenuItem", Prop::Visible, on},
          {"PopUp_Cut_MenuItem", Prop::Enabled, off},
          {"PopUp_Delete_MenuItem", Prop::Enabled, off},
          {"PopUp_Paste_MenuItem", Prop::Enabled, on},
          {"PopUp_ZoomIn_MenuItem", Prop::Visible, on},
          {"PopUp_Modify_MenuItem", Prop::Visible, off}}},
        {"nothing selected, clipboard empty: only the chart commands",
         ChartState{},
         1,
         0,
         {{"PopUp_Cut_MenuItem", Prop::Visible, off},
          {"PopUp_Cut_MenuItem", Prop::Enabled, std::nullopt},
          {"PopUp_Dash1", Prop::Visible, off},
          {"PopUp_HideUnhide_MenuItem", Prop::Visible, on},
          {"PopUp_ChartPages_MenuItem", Prop::Visible, on},
          {"PopUp_Format_MenuItem", Prop::Visible, on},
          {"PopUp_Recalculate_MenuItem", Prop::Visible, on},
          {"PopUp_Dash3", Prop::Visible, off},
          {"Chart_FullScreen_MenuItem", Prop::Visible, on}}},
        {"one zoom entry",
         chartWith([](ChartState& c) { c.GraphZooms = 1; }),
         1,
         0,
         {{"View_Toolbar#4", Prop::Enabled, off},
          {"Chart_ZoomOut_MenuItem", Prop::Enabled, off},
          {"PopUp_ZoomOut_MenuItem", Prop::Enabled, off}}},
        {"two zoom entries",
         chartWith([](ChartState& c) { c.GraphZooms = 2; }),
         1,
         0,
         {{"View_Toolbar#4", Prop::Enabled, on},
          {"Chart_ZoomOut_MenuItem", Prop::Enabled, on},
          {"PopUp_ZoomOut_MenuItem", Prop::Enabled, on}}},
        {"drawing mode with the ellipse tool 9",
         ChartState{},
         11,
         9,
         {{"Drawing_Ellipse_MenuItem", Prop::Checked, on},
          {"Drawing_Rectangle_MenuItem", Prop::Checked, off},
          {"Drawing_FibonacciTime_MenuItem", Prop::Checked, std::nullopt},
          {"Format_Toolbar#2", Prop::Enabled, on}}},
        {"a tool chosen but selection mode on: no tool checked",
         ChartState{},
         1,
         7,
         {{"Drawing_Rectangle_MenuItem", Prop::Checked, off}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MenuRules::Inputs in = row.extra;
        in.chart = row.chart;
        in.Cursor_Mode = row.mode;
        in.DrawingStyle = row.tool;
        const MenuRules::Plan plan = MenuRules::menuPlan(in);
        EXPECT_EQ(plan.frameCaption, QStringLiteral("Corvane Varrick Professional"));
        EXPECT_EQ(plan.closeWorkspace, !row.chart.has_value());
        for (const Expect& e : row.expects) {
            SCOPED_TRACE(e.item);
            const std::optional<QVariant> got = plan.find(QLatin1String(e.item), e.prop);
            ASSERT_EQ(got.has_value(), e.value.has_value());
            if (e.value) {
                EXPECT_EQ(*got, *e.value);
            }
        }
    }
}

TEST(MenuRules, ViewButtonsComingBackPressTheButtonOfTheMode)
{
    const struct {
        const char* name;
        bool button1Enabled;
        int16_t mode;
        const char* pressed; // nullptr: none
    } rows[] = {
        {"back from a spreadsheet view in selection mode", false, 1, "View_Toolbar#1"},
        {"back in cross-hair mode", false, 2, "View_Toolbar#2"},
        {"back in zoom-in mode", false, 3, "View_Toolbar#3"},
        {"back in drawing mode presses none", false, 11, nullptr},
        {"already enabled presses none", true, 1, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MenuRules::Inputs in;
        in.chart = ChartState{};
        in.Cursor_Mode = r.mode;
        in.viewButton1Enabled = r.button1Enabled;
        const MenuRules::Plan plan = MenuRules::menuPlan(in);
        for (int i = 1; i <= 3; ++i) {
            const QString button = QStringLiteral("View_Toolbar#%1").arg(i);
            const bool expected = r.pressed && button == QLatin1String(r.pressed);
            EXPECT_EQ(plan.find(button, Prop::Checked).has_value(), expected) << button.toStdString();
        }
    }
}

TEST(MenuRules, StyleButtonPictureFollowsTheSelectedColumns)
{
    const struct {
        const char* name;
        int16_t selected;
        int16_t numseries;
        int picture;
        std::optional<int> expected;
    } rows[] = {
        {"close-only series turns a bar picture to a line", 1, 1, 1, 4},
        {"close-only series, picture 2", 1, 1, 2, 4},
        {"high-low series, picture 2", 1, 3, 2, 4},
        {"full bars keep picture 1", 1, 4, 1, std::nullopt},
        {"picture 3 turns to 4 with any selection", 1, 4, 3, 4},
        {"no selection leaves it", 0, 1, 1, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        MenuRules::Inputs in;
        in.chart = chartWith([&](ChartState& c) {
            c.GraphSelections = r.selected;
            c.numseries = r.numseries;
        });
        in.stylePicture = r.picture;
        const auto got = MenuRules::menuPlan(in).find(QStringLiteral("Format_Toolbar#1"), Prop::Picture);
        ASSERT_EQ(got.has_value(), r.expected.has_value());
        if (r.expected) {
            EXPECT_EQ(got->toInt(), *r.expected);
        }
    }
}

TEST(MenuRules, AlertsWindowCommandRunsOnlyWhenCheckedWithoutAChart)
{
    MenuRules::Inputs in;
    in.alertWindowChecked = true;
    EXPECT_TRUE(MenuRules::menuPlan(in).runAlertWindowCommand);
    in.chart = ChartState{};
    EXPECT_FALSE(MenuRules::menuPlan(in).runAlertWindowCommand);
    in.chart.reset();
    in.alertWindowChecked = false;
    EXPECT_FALSE(MenuRules::menuPlan(in).runAlertWindowCommand);
}

} // namespace
} // namespace corv::test
