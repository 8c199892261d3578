#include "mainwindow/MenuRules.h"

#include <initializer_list>

namespace corv::MenuRules {

std::optional<QVariant> Plan::find(const QString& item, Prop prop) const
{
    for (auto it = settings.rbegin(); it != settings.rend(); ++it)
        if (it->prop == prop && it->item == item)
            return it->value;
    return std::nullopt;
}

SelectedCaptions selectedCaptions(int16_t selectedType)
{
    auto of = [](const char* what, const char* modifyWhat, bool enabled) {
        return SelectedCaptions{QStringLiteral("&Rename Selected %1 ...").arg(QLatin1String(what)),
                                QStringLiteral("&Modify Selected %1 ...").arg(QLatin1String(modifyWhat)),
                                QStringLiteral("&Format Selected %1 ...").arg(QLatin1String(what)), enabled};
    };
    switch (selectedType) {
    case 100:
        return of("Indicator", "Indicator", true);
    case 110:
        return of("Prediction", "Prediction", true);
    case 180:
        return of("Trading Strategy", "Trading Strategy", true);
    case 250:
        return of("Alert", "Alert", true);
    case 140:
    case 230:
        return of("Data", "Data File(s)", true);
    default:
        return of("Data", "Data", false);
    }
}

namespace {

// The letters of the update.
struct Letters {
    bool A = false, C = false, G = false;
    int S = 0;
    long D = 0;
    int K = 0;
    int M = 0;
    long W = 0;
};

class Builder {
public:
    explicit Builder(Plan& plan) : plan_(plan) {}
    void set(const QString& item, Prop prop, const QVariant& value) { plan_.settings.push_back({item, prop, value}); }
    void visible(std::initializer_list<const char*> items, bool on)
    {
        for (const char* i : items)
            set(QLatin1String(i), Prop::Visible, on);
    }
    void enabled(std::initializer_list<const char*> items, bool on)
    {
        for (const char* i : items)
            set(QLatin1String(i), Prop::Enabled, on);
    }
    void checked(const char* item, bool on) { set(QLatin1String(item), Prop::Checked, on); }
    void caption(const char* item, const QString& text) { set(QLatin1String(item), Prop::Caption, text); }
    // The value just set, else the fallback (the widget's own).
    QVariant current(const char* item, Prop prop, const QVariant& fallback) const
    {
        return plan_.find(QLatin1String(item), prop).value_or(fallback);
    }

private:
    Plan& plan_;
};

void fileMenu(Builder& b, const Letters& l, const Inputs& in)
{
    b.visible({"File_Menu"}, true);
    b.enabled({"File_New", "File_Open"}, true);
    b.enabled({"File_Close", "File_CloseAll", "File_Save", "File_SaveAs", "File_SaveAsTemplate", "File_SaveWorkspace"},
              l.C);
    bool print = false;
    if (l.A && in.chart)
        print = in.chart->GraphFlag || in.chart->SnapShotFlag || in.chart->HistoricalFlag || in.chart->PortfolioFlag;
    b.enabled({"File_Print_Setup"}, print);
    b.enabled({"File_Print", "File_Email"}, b.current("File_Print_Setup", Prop::Enabled, false).toBool());
}

void editMenu(Builder& b, const Letters& l, const Inputs& in)
{
    b.visible({"Edit_Menu"}, l.A);
    b.caption("Edit_Cut_MenuItem", QStringLiteral("Cu&t"));
    b.caption("Edit_Copy_MenuItem", QStringLiteral("&Copy"));
    b.caption("Edit_Paste_MenuItem", QStringLiteral("&Paste"));
    b.caption("Edit_Delete_MenuItem", QStringLiteral("&Delete"));
    b.caption("Edit_RenameData_MenuItem", QStringLiteral("&Rename ..."));
    b.caption("Edit_ModifyData_MenuItem", QStringLiteral("&Modify ..."));

    const auto row = [&](bool cut, bool copy, bool paste, bool del, std::optional<bool> rename,
                         std::optional<bool> modify, bool renameChart, bool format, bool pages) {
        b.enabled({"Edit_Cut_MenuItem"}, cut);
        b.enabled({"Edit_Copy_MenuItem"}, copy);
        b.enabled({"Edit_Paste_MenuItem"}, paste);
        b.enabled({"Edit_Delete_MenuItem"}, del);
        if (rename)
            b.enabled({"Edit_RenameData_MenuItem"}, *rename);
        if (modify)
            b.enabled({"Edit_ModifyData_MenuItem"}, *modify);
        b.enabled({"Edit_Rename_MenuItem"}, renameChart);
        b.enabled({"Edit_Format_MenuItem"}, format);
        b.enabled({"Edit_Configuration_MenuItem"}, pages);
    };
    if (!l.A) {
        row(false, false, false, false, false, false, false, false, false);
    } else if (l.S >= 1) {
        row(true, true, l.K > 0, true, std::nullopt, std::nullopt, true, true, true);
        if (l.S == 1) {
            // Table of the one selected series: Rename Data goes for good.
            const SelectedCaptions c = selectedCaptions(in.chart ? in.chart->selectedType : -1);
            b.enabled({"Edit_RenameData_MenuItem"}, false);
            b.visible({"Edit_RenameData_MenuItem"}, false);
            b.caption("Edit_RenameData_MenuItem", c.rename);
            b.caption("Edit_ModifyData_MenuItem", c.modify);
            b.enabled({"Edit_ModifyData_MenuItem"}, c.modifyEnabled);
        }
    } else if (l.D >= 1) {
        row(false, false, false, true, false, false, false, false, false);
    } else {
        row(false, false, l.K > 0 && l.C, false, false, false, l.C, l.C, l.C);
    }
}

void insertMenu(Builder& b, const Letters& l)
{
    b.visible({"Insert_Menu"}, l.A);
    b.enabled({"Insert_Data_MenuItem", "Insert_Indicator_MenuItem", "Insert_Prediction_MenuItem",
               "Insert_TradingSignal_MenuItem", "Insert_OtherData_MenuItem"},
              l.C);
    b.visible({"Insert_Alert_MenuItem"}, true);
}

void viewMenu(Builder& b, const Letters& l, const Inputs& in, Plan& plan)
{
    b.visible({"Chart_Menu"}, l.A);
    b.visible({"Chart_Dash1"}, true);
    const auto viewItem = [&](const char* item, bool check) {
        b.visible({item}, true);
        b.enabled({item}, l.C);
        if (l.C)
            b.checked(item, check);
    };
    const ChartState none;
    const ChartState& c = in.chart ? *in.chart : none;
    viewItem("Chart_SelectorBar_MenuItem", c.TickerSelectorBar);
    viewItem("Chart_ChartView_MenuItem", c.GraphFlag);
    viewItem("Chart_SnapshotView_MenuItem", c.SnapShotFlag);
    viewItem("Chart_HistoricalView_MenuItem", c.HistoricalFlag);
    viewItem("Chart_PortfolioView_MenuItem", c.PortfolioFlag);
    b.visible({"Chart_AlertWindow_MenuItem", "Chart_Dash2"}, true);
    b.visible({"Chart_SelectionMode_MenuItem", "Chart_TrackingMode_MenuItem", "Chart_Dash01"}, false);
    b.enabled({"Chart_SelectionMode_MenuItem", "Chart_TrackingMode_MenuItem"}, l.C);
    b.visible({"Chart_CrossHair_MenuItem"}, true);
    b.enabled({"Chart_CrossHair_MenuItem"}, l.C && l.G);
    if (l.C && l.G)
        b.visible({"Chart_FullScreen_MenuItem"}, true);
    b.enabled({"Chart_FullScreen_MenuItem", "Chart_ZoomIn_MenuItem"}, l.C && l.G);
    b.visible({"Chart_HideUnhide_MenuItem"}, false);
    b.enabled({"Chart_HideUnhide_MenuItem"}, l.C);
    // With no chart window active the alerts and orders window does not stay open.
    plan.runAlertWindowCommand = in.alertWindowChecked && !l.C;
}

void formatMenu(Builder& b, const Letters& l, const Inputs& in)
{
    b.visible({"FormatMenu"}, l.A);
    b.visible({"Format_AddRemoveChartPages_MenuItem", "Format_HideUnhideData_MenuItem"}, l.A && l.C);
    b.enabled({"Format_Data_MenuItem"}, l.A && l.S >= 1);
    if (l.A && l.S == 1)
        b.caption("Format_Data_MenuItem", selectedCaptions(in.chart ? in.chart->selectedType : -1).format);
    // The items the Format menu replaces.
    b.visible({"Edit_Format_MenuItem", "Edit_Configuration_MenuItem", "Chart_HideUnhide_MenuItem", "Chart_Dash03",
               "Edit_Dash2"},
              false);
}

void drawingMenu(Builder& b, const Letters& l)
{
    b.visible({"DrawingMenu"}, l.A);
    const struct {
        const char* item;
        long code, code2;
    } tools[] = {
        {"Drawing_Line_MenuItem", 1, 1},
        {"Drawing_TrendLine_MenuItem", 3, 3},
        {"Drawing_HorizontalLine_MenuItem", 5, 5},
        {"Drawing_VerticalLine_MenuItem", 6, 6},
        {"Drawing_Rectangle_MenuItem", 7, 7},
        {"Drawing_Ellipse_MenuItem", 8, 9},
        {"Drawing_Text_MenuItem", 10, 10},
        {"Drawing_FibonacciRetracement_MenuItem", 11, 11},
        {"Drawing_FibonacciProjection_MenuItem", 12, 12},
        {"Drawing_TrendChannelLines_MenuItem", 15, 15},
    };
    for (const auto& t : tools)
        b.checked(t.item, l.M == 11 && (l.W == t.code || l.W == t.code2));
}

void otherMenus(Builder& b, const Letters& l)
{
    b.visible({"Tools_Menu"}, true);
    b.visible({"Tools_DataDownload_MenuItem"}, false);
    b.enabled({"Tools_DataDownload_MenuItem"}, true);
    b.visible({"Tool_Dash1"}, false);
    b.enabled({"Tools_DataExport_Menuitem"}, l.C);
    b.visible({"Tools_RealTimeServer_MenuItem"}, true);
    b.visible({"Tools_DataDirectory_MenuItem", "ADC_Menu"}, false);
    b.visible({"Window_Menu"}, l.A);
    b.visible({"Help_Menu"}, true);
}

void standardToolbar(Builder& b)
{
    const struct {
        const char* button;
        const char* item;
    } copies[] = {
        {"StandardNew_Toolbar#1", "File_New"},           {"StandardNew_Toolbar#2", "File_Open"},
        {"StandardNew_Toolbar#3", "File_SaveAs"},        {"StandardNew_Toolbar#5", "File_Print"},
        {"StandardNew_Toolbar#7", "Edit_Cut_MenuItem"},  {"StandardNew_Toolbar#8", "Edit_Copy_MenuItem"},
        {"StandardNew_Toolbar#9", "Edit_Paste_MenuItem"},
    };
    for (const auto& c : copies)
        b.set(QLatin1String(c.button), Prop::Enabled, b.current(c.item, Prop::Enabled, false));
}

void viewToolbar(Builder& b, const Letters& l, const Inputs& in)
{
    if (l.A && l.G) {
        if (!in.viewButton1Enabled && l.M >= 1 && l.M <= 3)
            b.checked(QStringLiteral("View_Toolbar#%1").arg(l.M).toLatin1().constData(), true);
        b.enabled({"View_Toolbar#1", "View_Toolbar#2", "View_Toolbar#3"}, true);
        const bool zoomOut = l.C && in.chart && in.chart->GraphZooms > 1 && l.G;
        b.enabled({"View_Toolbar#4", "Chart_ZoomOut_MenuItem"}, zoomOut);
    } else {
        for (const char* button : {"View_Toolbar#1", "View_Toolbar#2", "View_Toolbar#3"})
            b.checked(button, false);
        b.enabled({"View_Toolbar#1", "View_Toolbar#2", "View_Toolbar#3", "View_Toolbar#4"}, false);
    }
}

void formatToolbar(Builder& b, const Letters& l, const Inputs& in)
{
    if (l.S > 0 && l.C) {
        const int numseries = in.chart ? in.chart->numseries : 4;
        int picture = in.stylePicture;
        if (numseries < 4 && (picture == 1 || picture == 2))
            picture = 4;
        else if (picture == 3)
            picture = 4;
        if (picture != in.stylePicture)
            b.set(QStringLiteral("Format_Toolbar#1"), Prop::Picture, picture);
    }
    b.enabled({"Format_Toolbar#1"}, l.S > 0);
    b.enabled({"Format_Toolbar#2"}, l.S > 0 || l.D > 0 || l.M == 11);
}

void popUps(Builder& b, const Letters& l, const Inputs& in)
{
    b.visible({"PopUp_Menu"}, false);
    b.caption("PopUp_Modify_MenuItem", b.current("Edit_ModifyData_MenuItem", Prop::Caption, QString()).toString());
    b.caption("PopUp_RenameData_MenuItem",
              b.current("Edit_RenameData_MenuItem", Prop::Caption, QString()).toString());
    b.caption("PopUp_FormatData_MenuItem",
              b.current("Format_Data_MenuItem", Prop::Caption, in.formatDataCaption).toString());
    b.enabled({"PopUp_ZoomOut_MenuItem"},
              b.current("Chart_ZoomOut_MenuItem", Prop::Enabled, in.zoomOutMenuEnabled).toBool());
    const bool editing = l.S > 0 || l.K > 0;
    b.visible({"PopUp_Cut_MenuItem", "PopUp_Copy_MenuItem", "PopUp_Paste_MenuItem", "PopUp_Delete_MenuItem",
               "PopUp_Dash1"},
              editing);
    if (editing) {
        b.enabled({"PopUp_Cut_MenuItem", "PopUp_Copy_MenuItem", "PopUp_Delete_MenuItem"}, l.S > 0);
        b.enabled({"PopUp_Paste_MenuItem"}, l.K > 0);
    }
    b.visible({"PopUp_RenameData_MenuItem", "PopUp_Dash3"}, false);
    b.visible({"PopUp_Modify_MenuItem", "PopUp_Dash2", "PopUp_FormatData_MenuItem"}, l.S > 0);
    b.visible({"PopUp_ZoomIn_MenuItem", "PopUp_ZoomOut_MenuItem", "PopUp_Dash4", "PopUp_HideUnhide_MenuItem",
               "PopUp_ChartPages_MenuItem", "PopUp_Dash5", "PopUp_Format_MenuItem", "PopUp_Dash6",
               "PopUp_Recalculate_MenuItem"},
              l.S == 0);
    b.visible({"ListPopUp_Menu"}, false);
}

} // namespace

Plan menuPlan(const Inputs& in)
{
    Plan plan;
    Builder b(plan);
    Letters l;
    l.A = in.chart.has_value();
    l.C = l.A && in.chart->Object_Type == 50;
    if (l.C) {
        l.S = in.chart->GraphSelections;
        l.D = in.chart->GraphUserAnnotationSelections;
        l.K = in.chart->GraphClipBoard;
        l.G = in.chart->GraphFlag;
    } else {
        plan.closeWorkspace = true;
    }
    l.M = in.Cursor_Mode;
    l.W = in.DrawingStyle;
    plan.frameCaption = QLatin1String(kFrameCaption);

    fileMenu(b, l, in);
    editMenu(b, l, in);
    insertMenu(b, l);
    viewMenu(b, l, in, plan);
    formatMenu(b, l, in);
    drawingMenu(b, l);
    otherMenus(b, l);
    standardToolbar(b);
    viewToolbar(b, l, in);
    b.enabled({"Window_Toolbar#1", "Window_Toolbar#2", "Window_Toolbar#3"}, l.A);
    formatToolbar(b, l, in);
    b.visible({"StatusBar1"}, l.A);
    popUps(b, l, in);
    return plan;
}

} // namespace corv::MenuRules
