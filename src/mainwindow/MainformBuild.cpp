// The frame's design: menus, the toolbar strip, the pop-up menus, the status strip and the hidden
// working controls, with their names, captions, shortcuts and design states.
#include "mainwindow/Mainform.h"

#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/err/Guard.h"
#include "core/ui/Connect.h"
#include "core/ui/Twips.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corv {

namespace {

// A command run from a menu item. A checkable item's own toggle is undone first: the commands
// set their check marks themselves.
template <class Fn>
void onTriggered(QAction* a, Fn fn)
{
    ui::connect(a, &QAction::triggered, a, [a, fn] {
        if (a->isCheckable())
            a->setChecked(!a->isChecked());
        fn();
    });
}

} // namespace

QMenu* Mainform::addMenu(const char* name, const char* caption)
{
    QMenu* m = menuBar()->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QLatin1String(name));
    m->menuAction()->setObjectName(QLatin1String(name));
    menus_.insert(QLatin1String(name), m);
    actions_.insert(QLatin1String(name), m->menuAction());
    return m;
}

QAction* Mainform::addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut)
{
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QLatin1String(name));
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    actions_.insert(QLatin1String(name), a);
    return a;
}

QAction* Mainform::addDash(QMenu* menu, const char* name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    actions_.insert(QLatin1String(name), a);
    return a;
}

void Mainform::buildMenus()
{
    const auto hide = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            actions_.value(QLatin1String(n))->setVisible(false);
    };
    const auto checkable = [this](std::initializer_list<const char*> names, bool checked) {
        for (const char* n : names) {
            QAction* a = actions_.value(QLatin1String(n));
            a->setCheckable(true);
            a->setChecked(checked);
        }
    };

    QMenu* file = addMenu("File_Menu", "&File");
    File_New = addItem(file, "File_New", "&New ...", "Ctrl+N");
    addItem(file, "File_Open", "&Open ...", "Ctrl+O");
    addItem(file, "File_Close", "&Close");
    addItem(file, "File_CloseAll", "C&lose All");
    addDash(file, "File_Dash002");
    addItem(file, "File_Save", "&Save Chart", "Ctrl+S");
    addItem(file, "File_SaveAs", "Save Chart &As ...");
    addDash(file, "File_Dash003");
    addItem(file, "File_SaveAsTemplate", "Save Chart As &Template ...");
    addDash(file, "File_Dash0035");
    addItem(file, "File_SaveWorkspace", "Save &Workspace ...");
    addDash(file, "File_Dash004");
    addItem(file, "File_ScanTickerSymbols", "Scan Ticker Symbols ...");
    addDash(file, "File_Dash005");
    addItem(file, "File_Print_Setup", "Print Set&up ...");
    addItem(file, "File_Print", "&Print Chart ...", "Ctrl+P");
    File_Email = addItem(file, "File_Email", "E&mail a Chart ...");
    File_RecentFile_Dash = addDash(file, "File_RecentFile_Dash");
    File_RecentFile_Dash->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        QAction* a = file->addAction(QString());
        a->setObjectName(QStringLiteral("File_RecentFile_MenuItem%1").arg(i));
        a->setVisible(false);
        ui::connect(a, &QAction::triggered, this, [this, i] { File_RecentFile_MenuItem_Click(i); });
        File_RecentFile_MenuItem[size_t(i)] = a;
    }
    addDash(file, "File_Dash3");
    File_Exit = addItem(file, "Exit_MenuItem", "E&xit");
    hide({"File_Dash003", "File_Dash0035", "File_Print_Setup"});

    QMenu* edit = addMenu("Edit_Menu", "&Edit");
    addItem(edit, "Edit_Cut_MenuItem", "Cu&t", "Ctrl+X");
    addItem(edit, "Edit_Copy_MenuItem", "&Copy", "Ctrl+C");
    addItem(edit, "Edit_Paste_MenuItem", "&Paste", "Ctrl+V");
    addItem(edit, "Edit_Delete_MenuItem", "&Delete", "Del");
    addDash(edit, "Edit_Dash1");
    addItem(edit, "Edit_RenameData_MenuItem", "&Rename Data ...");
    addItem(edit, "Edit_ModifyData_MenuItem", "&Modify Data ...");
    addDash(edit, "Edit_Dash2");
    addItem(edit, "Edit_Rename_MenuItem", "R&ename Chart ...");
    addItem(edit, "Edit_Format_MenuItem", "&Format Chart ...");
    addDash(edit, "Edit_Dash3");
    addItem(edit, "Edit_Configuration_MenuItem", "&Add/Remove Chart Pages ...");
    hide({"Edit_Rename_MenuItem", "Edit_Dash3"});

    QMenu* view = addMenu("Chart_Menu", "&View");
    addItem(view, "Chart_ChartView_MenuItem", "Chart View");
    addItem(view, "Chart_SnapshotView_MenuItem", "Snapshot View");
    addItem(view, "Chart_HistoricalView_MenuItem", "Historical View");
    addItem(view, "Chart_PortfolioView_MenuItem", "Portfolio View");
    addDash(view, "Chart_Dash1");
    Chart_AlertWindow_MenuItem = addItem(view, "Chart_AlertWindow_MenuItem", "Alerts and Orders Window");
    addDash(view, "Chart_Dash2");
    QMenu* crosshair = view->addMenu(QStringLiteral("Crosshair"));
    crosshair->setObjectName(QStringLiteral("Chart_Cursor_MenuItem"));
    crosshair->menuAction()->setObjectName(QStringLiteral("Chart_Cursor_MenuItem"));
    crosshair->menuAction()->setVisible(false);
    actions_.insert(QStringLiteral("Chart_Cursor_MenuItem"), crosshair->menuAction());
    for (const char* c : {"Continuous", "Click and Drag", "Smart Click and Drag"})
        crosshair->addAction(QString::fromLatin1(c));
    addItem(view, "Chart_DataWindow_MenuItem", "Data Window")->setVisible(false);
    Chart_SelectionMode_MenuItem = addItem(view, "Chart_SelectionMode_MenuItem", "&Selection Mode");
    Chart_TrackingMode_MenuItem = addItem(view, "Chart_TrackingMode_MenuItem", "&Data Window Mode");
    addDash(view, "Chart_Dash01");
    Chart_CrossHair_MenuItem = addItem(view, "Chart_CrossHair_MenuItem", "&Cross Hair Cursor");
    Chart_FullScreen_MenuItem = addItem(view, "Chart_FullScreen_MenuItem", "&Full Screen");
    addDash(view, "Chart_Dash02");
    addItem(view, "Chart_ZoomIn_MenuItem", "Zoom &In");
    addItem(view, "Chart_ZoomOut_MenuItem", "Zoom &Out");
    addDash(view, "Chart_Dash03");
    addItem(view, "Chart_HideUnhide_MenuItem", "&Hide/Unhide Data ...");
    addDash(view, "Chart_Dash04");
    addItem(view, "Chart_SelectorBar_MenuItem", "Symbol/Name/Frequency Bar");
    addDash(view, "Chart_Dash05");
    View_ToolBar_MenuItem = addItem(view, "View_ToolBar_MenuItem", "Tool Bar");
    View_StatusBar_MenuItem = addItem(view, "View_StatusBar_MenuItem", "Status Bar");
    checkable({"Chart_ChartView_MenuItem", "Chart_SelectorBar_MenuItem", "View_ToolBar_MenuItem",
               "View_StatusBar_MenuItem"},
              true);
    checkable({"Chart_SnapshotView_MenuItem", "Chart_HistoricalView_MenuItem", "Chart_PortfolioView_MenuItem",
               "Chart_AlertWindow_MenuItem", "Chart_SelectionMode_MenuItem", "Chart_TrackingMode_MenuItem",
               "Chart_CrossHair_MenuItem", "Chart_FullScreen_MenuItem", "Chart_DataWindow_MenuItem"},
              false);

    QMenu* insert = addMenu("Insert_Menu", "&Insert");
    addItem(insert, "Insert_Data_MenuItem", "&Existing Data / Calculations ...");
    addDash(insert, "Insert_Dash1");
    addItem(insert, "Insert_Indicator_MenuItem", "New &Indicator ...");
    addItem(insert, "Insert_Prediction_MenuItem", "New &Prediction ...");
    addItem(insert, "Insert_TradingSignal_MenuItem", "New &Trading Strategy ...");
    addItem(insert, "Insert_Alert_MenuItem", "New &Alert ...");
    addDash(insert, "Insert_Dash2");
    addItem(insert, "Insert_OtherData_MenuItem", "&Other Instrument Data ...");

    QMenu* format = addMenu("FormatMenu", "F&ormat");
    addItem(format, "Format_Chart_MenuItem", "&Format Chart ...");
    addItem(format, "Format_Data_MenuItem", "Format &Data ...");
    addDash(format, "Format_Dash1");
    addItem(format, "Format_AddRemoveChartPages_MenuItem", "&Add/Remove Chart Pages ...");
    addDash(format, "Format_Dash2");
    addItem(format, "Format_HideUnhideData_MenuItem", "&Hide/Unhide Data ...");

    QMenu* drawing = addMenu("DrawingMenu", "&Drawing");
    addItem(drawing, "Drawing_TrendLine_MenuItem", "Trend Line");
    addItem(drawing, "Drawing_TrendChannelLines_MenuItem", "Trend Channel");
    addDash(drawing, "Drawing_Dash1");
    addItem(drawing, "Drawing_FibonacciRetracement_MenuItem", "Fibonacci Retracement Lines");
    addItem(drawing, "Drawing_FibonacciProjection_MenuItem", "Fibonacci Projection Lines");
    addItem(drawing, "Drawing_FibonacciTime_MenuItem", "Fibonacci Time Lines");
    addItem(drawing, "Drawing_GannFan_MenuItem", "Gann Fan");
    addDash(drawing, "Drawing_Dash2");
    addItem(drawing, "Drawing_Line_MenuItem", "Line");
    addItem(drawing, "Drawing_HorizontalLine_MenuItem", "Horizontal Line");
    addItem(drawing, "Drawing_VerticalLine_MenuItem", "Vertical Line");
    addItem(drawing, "Drawing_Rectangle_MenuItem", "Rectangle");
    addItem(drawing, "Drawing_Ellipse_MenuItem", "Ellipse");
    addDash(drawing, "Drawing_Dash3");
    addItem(drawing, "Drawing_Text_MenuItem", "Text");
    addDash(drawing, "Drawing_Dash4");
    addItem(drawing, "Drawing_SnapMode_MenuItem", "Snap Mode");
    Drawing_RemainInDrawingMode_MenuItem =
        addItem(drawing, "Drawing_RemainInDrawingMode_MenuItem", "Remain in Drawing Mode");
    checkable({"Drawing_TrendLine_MenuItem", "Drawing_TrendChannelLines_MenuItem",
               "Drawing_FibonacciRetracement_MenuItem", "Drawing_FibonacciProjection_MenuItem",
               "Drawing_FibonacciTime_MenuItem", "Drawing_GannFan_MenuItem", "Drawing_Line_MenuItem",
               "Drawing_HorizontalLine_MenuItem", "Drawing_VerticalLine_MenuItem", "Drawing_Rectangle_MenuItem",
               "Drawing_Ellipse_MenuItem", "Drawing_Text_MenuItem", "Drawing_SnapMode_MenuItem",
               "Drawing_RemainInDrawingMode_MenuItem"},
              false);
    hide({"Drawing_GannFan_MenuItem", "Drawing_SnapMode_MenuItem"});
    actions_.value(QStringLiteral("Drawing_GannFan_MenuItem"))->setEnabled(false);
    actions_.value(QStringLiteral("Drawing_SnapMode_MenuItem"))->setEnabled(false);

    QMenu* tools = addMenu("Tools_Menu", "&Tools");
    addItem(tools, "Tools_DataDownload_MenuItem", "&Download Data ...");
    addDash(tools, "Tool_Dash1");
    addItem(tools, "Tools_DataExport_Menuitem", "&Export Chart/Data ...");
    addDash(tools, "Tools_Dash2");
    addItem(tools, "Tools_DataDirectory_MenuItem", "D&ata Directories ...");
    addItem(tools, "Tools_RealTimeServer_MenuItem", "&Data Sources ...")->setVisible(false);
    addItem(tools, "Tools_Program_Options", "&Options ...");

    QMenu* adc = addMenu("ADC_Menu", "&ADC");
    addItem(adc, "ADC_Correclation_MenuItem", "&Correlation Analysis");
    addItem(adc, "ADC_PredAnalysis_MenuItem", "&Prediction Results Analysis");

    QMenu* window = addMenu("Window_Menu", "&Window");
    addItem(window, "Window_Cascade_MenuItem", "&Cascade");
    addItem(window, "Window_Horizontal_MenuItem", "&Horizontal Tile");
    addItem(window, "Window_Vertical_MenuItem", "&Vertical Tile");
    // Beneath the items, the open chart windows by caption (rebuilt each time the menu opens).
    QObject::connect(window, &QMenu::aboutToShow, this, [this] { err::guard([this] { rebuildWindowList(); }); });

    QMenu* help = addMenu("Help_Menu", "&Help");
    addItem(help, "Help_Tutorial_MenuItem", "&Tutorial ...");
    addItem(help, "Help_Videos_MenuItem", "&Videos ...");
    addItem(help, "Help_VideooftheDay_MenuItem", "Video of the &day ...");
    addDash(help, "Help_Dash01");
    Help_InteractiveTutor = addItem(help, "Help_InteractiveTutor", "Interactive T&utor", "Ctrl+T");
    Help_ShowVideosOnStartup = addItem(help, "Help_ShowVideosOnStartup", "Show Videos on Startup");
    addDash(help, "Help_Dash02");
    addItem(help, "Help_Contents_MenuItem", "&Contents ...", "F1");
    addItem(help, "Help_Search_MenuItem", "&Search for Help On ...");
    addItem(help, "Help_Indicators_MenuItem", "&Indicators ...");
    addItem(help, "Help_IndSearch_MenuItem", "Search for I&ndicator ...");
    Help_Dash05 = addDash(help, "Help_Dash05");
    Help_Technical_Support_Website = addItem(help, "Help_Technical_Support_Website",
                                             "Connect to Advanced User's Tips && Techniques &Website");
    addDash(help, "Help_Dash06");
    addItem(help, "Help_Technical_Support", "T&echnical Support");
    addDash(help, "Help_Dash07");
    Help_About = addItem(help, "Help_About_Menuitem", "&About Corvane Trader ...");
    checkable({"Help_InteractiveTutor"}, false);
    checkable({"Help_ShowVideosOnStartup"}, true);
    hide({"Help_VideooftheDay_MenuItem", "File_Email", "Help_Technical_Support_Website", "Help_Dash05"});
    actions_.value(QStringLiteral("Help_VideooftheDay_MenuItem"))->setEnabled(false);

    // The commands of this frame.
    const auto on = [this](const char* name, auto fn) { onTriggered(actions_.value(QLatin1String(name)), fn); };
    on("File_New", [this] { File_New_Click(); });
    on("File_Open", [this] { File_Open_Click(); });
    on("File_Save", [this] { File_Save_Click(); });
    on("File_SaveAs", [this] { File_SaveAs_Click(); });
    on("File_Print", [this] { File_Print_Click(); });
    on("Exit_MenuItem", [this] { Exit_MenuItem_Click(); });
    // The File menu's chart, workspace, print and e-mail commands.
    on("File_Close", [this] { File_Close_Click(); });
    on("File_CloseAll", [this] { File_CloseAll_Click(); });
    on("File_SaveAsTemplate", [this] { File_SaveAsTemplate_Click(); });
    on("File_SaveWorkspace", [this] { File_SaveWorkspace_Click(); });
    on("File_Print_Setup", [this] { File_Print_Setup_Click(); });
    on("File_Email", [this] { File_Email_Click(); });
    on("File_ScanTickerSymbols", [this] { File_ScanTickerSymbols_Click(); });
    on("Tools_DataExport_Menuitem", [this] { Tools_DataExport_Menuitem_Click(); });
    on("Edit_Cut_MenuItem", [this] { Edit_Cut_MenuItem_Click(); });
    on("Edit_Copy_MenuItem", [this] { Edit_Copy_MenuItem_Click(); });
    on("Edit_Paste_MenuItem", [this] { Edit_Paste_MenuItem_Click(); });
    on("Edit_Delete_MenuItem", [this] { Edit_Delete_MenuItem_Click(); });
    on("Edit_RenameData_MenuItem", [this] { Edit_RenameData_MenuItem_Click(); });
    on("Edit_ModifyData_MenuItem", [this] { Edit_ModifyData_MenuItem_Click(); });
    on("Edit_Configuration_MenuItem", [this] { Edit_Configuration_MenuItem_Click(); });
    on("Chart_AlertWindow_MenuItem", [this] { Chart_AlertWindow_MenuItem_Click(); });
    on("Chart_SelectionMode_MenuItem", [this] { Chart_SelectionMode_MenuItem_Click(); });
    on("Chart_TrackingMode_MenuItem", [this] { Chart_TrackingMode_MenuItem_Click(); });
    on("Chart_CrossHair_MenuItem", [this] { Chart_CrossHair_MenuItem_Click(); });
    on("Chart_ZoomIn_MenuItem", [this] { Chart_ZoomIn_MenuItem_Click(); });
    on("Chart_ZoomOut_MenuItem", [this] { Chart_ZoomOut_MenuItem_Click(); });
    on("Chart_HideUnhide_MenuItem", [this] { Chart_HideUnhide_MenuItem_Click(); });
    on("View_ToolBar_MenuItem", [this] { View_ToolBar_MenuItem_Click(); });
    on("View_StatusBar_MenuItem", [this] { View_StatusBar_MenuItem_Click(); });
    on("Format_Chart_MenuItem", [this] { Format_Chart_MenuItem_Click(); });
    on("Format_Data_MenuItem", [this] { Format_Data_MenuItem_Click(); });
    on("Format_AddRemoveChartPages_MenuItem", [this] { Edit_Configuration_MenuItem_Click(); });
    on("Format_HideUnhideData_MenuItem", [this] { Chart_HideUnhide_MenuItem_Click(); });
    on("Tools_DataDownload_MenuItem", [this] { Tools_DataDownload_MenuItem_Click(); });
    on("Tools_DataDirectory_MenuItem", [this] { Tools_DataDirectory_MenuItem_Click(); });
    on("Tools_Program_Options", [this] { Tools_Program_Options_Click(); });
    on("Tools_RealTimeServer_MenuItem", [this] { Tools_RealTimeServer_MenuItem_Click(); });
    on("Window_Cascade_MenuItem", [this] { Window_Cascade_MenuItem_Click(); });
    on("Window_Horizontal_MenuItem", [this] { Window_Horizontal_MenuItem_Click(); });
    on("Window_Vertical_MenuItem", [this] { Window_Vertical_MenuItem_Click(); });
    on("Help_InteractiveTutor", [this] { Help_InteractiveTutor_Click(); });
    // The View, Drawing and Edit commands of the chart windows.
    on("Chart_ChartView_MenuItem", [this] { Chart_ChartView_MenuItem_Click(); });
    on("Chart_SnapshotView_MenuItem", [this] { Chart_SnapshotView_MenuItem_Click(); });
    on("Chart_HistoricalView_MenuItem", [this] { Chart_HistoricalView_MenuItem_Click(); });
    on("Chart_PortfolioView_MenuItem", [this] { Chart_PortfolioView_MenuItem_Click(); });
    on("Chart_DataWindow_MenuItem", [this] { Chart_DataWindow_MenuItem_Click(); });
    on("Chart_FullScreen_MenuItem", [this] { Chart_FullScreen_MenuItem_Click(); });
    on("Chart_SelectorBar_MenuItem", [this] { Chart_SelectorBar_MenuItem_Click(); });
    on("Drawing_RemainInDrawingMode_MenuItem", [this] { Drawing_RemainInDrawingMode_MenuItem_Click(); });
    on("Edit_Rename_MenuItem", [this] { Edit_Rename_MenuItem_Click(); });
    on("ADC_Correclation_MenuItem", [this] { ADC_Correclation_MenuItem_Click(); });
    on("ADC_PredAnalysis_MenuItem", [this] { ADC_PredAnalysis_MenuItem_Click(); });
    // The drawing tools set the tool and switch to drawing mode.
    const struct {
        const char* item;
        int32_t tool;
    } drawingTools[] = {{"Drawing_Line_MenuItem", 1},
                 {"Drawing_TrendLine_MenuItem", 3},
                 {"Drawing_HorizontalLine_MenuItem", 5},
                 {"Drawing_VerticalLine_MenuItem", 6},
                 {"Drawing_Rectangle_MenuItem", 7},
                 {"Drawing_Ellipse_MenuItem", 8},
                 {"Drawing_Text_MenuItem", 10},
                 {"Drawing_FibonacciRetracement_MenuItem", 11},
                 {"Drawing_FibonacciProjection_MenuItem", 12},
                 {"Drawing_FibonacciTime_MenuItem", 13},
                 {"Drawing_TrendChannelLines_MenuItem", 15}};
    for (const auto& t : drawingTools) {
        const int32_t tool = t.tool;
        on(t.item, [this, tool] { Drawing_Tool_Click(tool); });
    }
}

void Mainform::rebuildWindowList()
{
    QMenu* window = menus_.value(QStringLiteral("Window_Menu"));
    for (QAction* a : windowList_)
        window->removeAction(a);
    qDeleteAll(windowList_);
    windowList_.clear();
    const QList<QMdiSubWindow*> charts = chartSubWindows();
    if (charts.isEmpty())
        return;
    windowList_ << window->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : charts) {
        if (!sub->isVisible() && !sub->isMinimized())
            continue;
        ++n;
        QAction* a = window->addAction(QStringLiteral("&%1 %2").arg(n).arg(sub->widget()->windowTitle()));
        a->setObjectName(QStringLiteral("Window_List%1").arg(n));
        a->setCheckable(true);
        a->setChecked(sub == mdiArea->currentSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        ui::connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                mdiArea->setActiveSubWindow(target);
        });
        windowList_ << a;
    }
}

void Mainform::buildToolbars()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(ui::twipsToPixelsY(450));
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->installEventFilter(this);
    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Sunken);
    Line2 = new QFrame(Picture1);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::HLine);
    Line3 = new QFrame(Picture1);
    Line3->setObjectName(QStringLiteral("Line3"));
    Line3->setFrameShape(QFrame::VLine);

    const auto bar = [this](const char* name, int left, int width) {
        auto* t = new QToolBar(Picture1);
        t->setObjectName(QLatin1String(name));
        t->setIconSize(QSize(16, 16));
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        t->setGeometry(ui::twipsToPixelsX(left), ui::twipsToPixelsY(60), ui::twipsToPixelsX(width),
                       ui::twipsToPixelsY(330));
        return t;
    };
    const auto plain = [](QToolBar* t, const char* text, const char* tip, const char* description) {
        QAction* a = t->addAction(QString::fromLatin1(text));
        a->setToolTip(QString::fromLatin1(tip));
        a->setStatusTip(QString::fromLatin1(description));
        return a;
    };

    StandardNew_Toolbar = bar("StandardNew_Toolbar", 60, 2760);
    plain(StandardNew_Toolbar, "New", "New Chart", "Creates a new chart");
    plain(StandardNew_Toolbar, "Open", "Open Chart", "Opens an existing chart");
    plain(StandardNew_Toolbar, "Save", "Save Chart", "Saves changes made to active chart");
    StandardNew_Toolbar->addSeparator();
    plain(StandardNew_Toolbar, "Print", "Print Chart", "Prints Active Chart");
    auto* placeholder = new QWidget(StandardNew_Toolbar);
    placeholder->setFixedWidth(ui::twipsToPixelsX(60));
    StandardNew_Toolbar->addWidget(placeholder);
    plain(StandardNew_Toolbar, "Cut", "Cut", "Cuts selection and places it onto clipboard");
    plain(StandardNew_Toolbar, "Copy", "Copy", "Copies selection onto clipboard");
    plain(StandardNew_Toolbar, "Paste", "Paste", "Pastes contents of clipboard");
    StandardNew_Toolbar->addSeparator();

    View_Toolbar = bar("View_Toolbar", 2850, 1455);
    viewGroup_ = new QActionGroup(View_Toolbar);
    viewGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const struct {
        const char *text, *tip, *description;
    } modes[] = {{"Normal", "Normal Mode", "Lets you use the mouse to select chart data"},
                 {"Cross", "Cross Hair Cursor", "Shows cross hair cursor on chart"},
                 {"Zoom+", "Zoom In", "Let you use the mouse to zoom in on a section of chart"},
                 {"Zoom-", "Zoom Out", "Zoom out active chart"}};
    for (const auto& m : modes) {
        QAction* a = plain(View_Toolbar, m.text, m.tip, m.description);
        a->setCheckable(true);
        viewGroup_->addAction(a);
    }
    View_Toolbar->actions().first()->setChecked(true);
    viewPressed_ = 1;
    View_Toolbar->addSeparator();

    Format_Toolbar = bar("Format_Toolbar", 4320, 1170);
    plain(Format_Toolbar, "Style", "Style", "Changes style of selected item ");
    QAction* color = plain(Format_Toolbar, "Color", "", "Changes color of graph selection");
    color->setIconText(QStringLiteral("Color"));
    Format_Toolbar->addSeparator();
    if (auto* style = qobject_cast<QToolButton*>(Format_Toolbar->widgetForAction(button(Format_Toolbar, 1))))
        style->setProperty("Picture", 4);
    if (auto* c = qobject_cast<QToolButton*>(Format_Toolbar->widgetForAction(color)))
        c->setProperty("Picture", 11);

    Window_Toolbar = bar("Window_Toolbar", 5610, 1065);
    plain(Window_Toolbar, "Cascade", "Cascade", "Cascades display windows");
    plain(Window_Toolbar, "Horz", "Horizontal Tile", "Horizontally tiles display windows");
    plain(Window_Toolbar, "Vert", "Vertical Tile", "Vertically tiles display windows");

    const auto clicks = [this](QToolBar* t, void (Mainform::*handler)(int)) {
        ui::connect(t, &QToolBar::actionTriggered, this, [this, t, handler](QAction* a) {
            // A click does not press a view button by itself: the cursor-mode switch does.
            if (t == View_Toolbar)
                restoreViewPressed();
            (this->*handler)(int(t->actions().indexOf(a)) + 1);
        });
    };
    clicks(StandardNew_Toolbar, &Mainform::StandardNew_Toolbar_ButtonClick);
    clicks(View_Toolbar, &Mainform::View_Toolbar_ButtonClick);
    clicks(Format_Toolbar, &Mainform::Format_Toolbar_ButtonClick);
    clicks(Window_Toolbar, &Mainform::Window_Toolbar_ButtonClick);
    for (QToolBar* t : {StandardNew_Toolbar, View_Toolbar, Format_Toolbar, Window_Toolbar})
        for (QAction* a : t->actions())
            if (QWidget* w = t->widgetForAction(a))
                w->installEventFilter(this); // the strip's key handler sees keys on its buttons
}

void Mainform::buildPopUps()
{
    PopUp_Menu = addMenu("PopUp_Menu", "PopUp");
    const struct {
        const char *name, *caption;
        void (Mainform::*command)();
        bool pump;
    } items[] = {
        {"PopUp_Cut_MenuItem", "Cu&t", &Mainform::Edit_Cut_MenuItem_Click, true},
        {"PopUp_Copy_MenuItem", "&Copy", &Mainform::Edit_Copy_MenuItem_Click, true},
        {"PopUp_Paste_MenuItem", "&Paste", &Mainform::Edit_Paste_MenuItem_Click, true},
        {"PopUp_Delete_MenuItem", "&Delete", &Mainform::Edit_Delete_MenuItem_Click, true},
        {"PopUp_Dash1", nullptr, nullptr, false},
        {"PopUp_RenameData_MenuItem", "&Rename ...", &Mainform::Edit_RenameData_MenuItem_Click, true},
        {"PopUp_Modify_MenuItem", "&Modify ...", &Mainform::Edit_ModifyData_MenuItem_Click, true},
        {"PopUp_Dash2", nullptr, nullptr, false},
        {"PopUp_FormatData_MenuItem", "&Format Data ...", &Mainform::Format_Data_MenuItem_Click, false},
        {"PopUp_Dash3", nullptr, nullptr, false},
        {"PopUp_ZoomIn_MenuItem", "Zoom &In", &Mainform::Chart_ZoomIn_MenuItem_Click, true},
        {"PopUp_ZoomOut_MenuItem", "Zoom &Out", &Mainform::Chart_ZoomOut_MenuItem_Click, true},
        {"PopUp_Dash4", nullptr, nullptr, false},
        {"PopUp_HideUnhide_MenuItem", "&Hide/Unhide Data ...", &Mainform::Chart_HideUnhide_MenuItem_Click, true},
        {"PopUp_ChartPages_MenuItem", "&Add/Remove Chart Pages ...", &Mainform::Edit_Configuration_MenuItem_Click,
         true},
        {"PopUp_Dash5", nullptr, nullptr, false},
        {"PopUp_Format_MenuItem", "&Format Chart ...", &Mainform::Format_Chart_MenuItem_Click, true},
        {"PopUp_Dash6", nullptr, nullptr, false},
        {"PopUp_Recalculate_MenuItem", "R&ecalculate Chart", nullptr, false},
    };
    for (const auto& i : items) {
        if (!i.caption) {
            addDash(PopUp_Menu, i.name);
            continue;
        }
        QAction* a = addItem(PopUp_Menu, i.name, i.caption);
        const QString procedure = QLatin1String(i.name) + QStringLiteral("_Click");
        if (!i.command) {
            ui::connect(a, &QAction::triggered, this, [this] { PopUp_Recalculate_MenuItem_Click(); });
            continue;
        }
        const auto command = i.command;
        const bool pump = i.pump;
        ui::connect(a, &QAction::triggered, this, [this, command, pump, procedure] {
            // The menu closes and the chart repaints before the command runs.
            if (pump)
                QORTEX1::DoEventsLog(procedure);
            (this->*command)();
        });
    }

    ListPopUp_Menu = addMenu("ListPopUp_Menu", "ListPopUp");
    for (const char* c : {"Cut", "Copy", "Paste"})
        ListPopUp_Menu->addAction(QString::fromLatin1(c))->setEnabled(false);
    ListPopUp_Menu->addSeparator();
    ListPopUp_ExpandedView = addItem(ListPopUp_Menu, "ListPopUp_ExpandedView", "Parameter View");
    ListPopUp_ExpandedView->setCheckable(true);
    onTriggered(ListPopUp_ExpandedView, [this] { ListPopUp_ExpandedView_Click(); });
}

void Mainform::buildStatusStrip()
{
    Status_Bar_Panel = statusBar();
    Status_Bar_Panel->setFixedHeight(ui::twipsToPixelsY(270));
    StatusBar1 = new QWidget(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QHBoxLayout(StatusBar1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 2; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        layout->addWidget(panel);
        StatusBar1Panels << panel;
    }
    StatusBar1->hide();
    StatusBar.attach(statusBar(), StatusBar1);
    statusBar()->addPermanentWidget(StatusBar1);
}

} // namespace corv
