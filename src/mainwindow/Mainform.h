#pragma once
// The main window: the MDI frame that holds the chart windows.
//
// It loads and shuts the user interface down in a fixed order, keeps every menu item, toolbar
// button and pop-up item in step with the active chart (menu_update; the rules are MenuRules.h),
// switches the program-wide cursor mode, arranges the chart windows and lays out its own strips,
// takes commands from other programs on its command box Text2 (fed by the per-user command
// channel), shows queued messages one box at a time and drains the real-time buffer on its
// timers. The commands of the File, Edit, View, Insert, Format and Help menus that the frame
// itself does not own are kept to what its toolbars and pop-up need (see the marks below).

#include "core/ui/FormTimer.h"
#include "core/ui/Guarded.h"
#include "dialogs/DropDownForm.h"
#include "core/rt/VArray.h"
#include "dialogs/PercentBarObject.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QLineEdit;
class QMenu;
class QToolBar;
class QFrame;
class QToolButton;
class QLabel;

namespace corv {

class DropDownForm;
class WizObj;
class Graph_Window;
namespace platform {
class CommandChannel;
}

class Mainform : public ui::Guarded<QMainWindow>, public DropDownOwner {
public:
    explicit Mainform(QWidget* parent = nullptr);
    ~Mainform() override;

    // --- Lifecycle
    void MDIForm_Initialize();
    void MDIForm_Load();
    void MDIForm_Activate();
    void MDIForm_Click();
    // The platform's reason code: 2 when the session is ending.
    void MDIForm_QueryUnload(int UnloadMode);
    void MDIForm_Unload();
    void MDIForm_Resize();

    // --- Menu and toolbar state
    void menu_update();
    void View_ToolBar_MenuItem_Click();
    void View_StatusBar_MenuItem_Click();
    void Refresh();

    // --- Cursor modes
    void Setup_Cursor_Mode(int16_t& mode);
    void Setup_Cursor_Mode(int16_t&& mode) { int16_t m = mode; Setup_Cursor_Mode(m); }

    // --- Public operations
    void Tutorial_Update();
    void ShowTrackingForm();
    bool ShellToBrowser(QWidget* frm, const QString& url, int32_t WindowStyle);
    // The message of a failed browser start with the shell's result code (31: no association).
    static QString browserFailureText(const QString& url, int r);
    bool isexamplehelpup();
    // The prediction wizard's finish: its Result is empty or a collection of two or three entries.
    void Finished_Insert_Prediction(Graph_Window* graph, WizObj& Wizard, bool returnval);
    void DropDownForm_CallBack(QToolButton*& Button) override;
    void StylePickerForm_CallBack(QToolButton*& Button) { DropDownForm_CallBack(Button); }
    QWidget* ownerWindow() override { return this; }
    void clearMouseOverFlag() override {}
    void New_Chart(double& freq);

    // --- Tools menu
    void Tools_Program_Options_Click();
    void Tools_DataDirectory_MenuItem_Click() {}
    void Tools_DataDownload_MenuItem_Click() {}
    // Tools > Export Chart/Data (MainformExport.cpp) and File > Scan Ticker Symbols
    // (MainformScan.cpp).
    void Tools_DataExport_Menuitem_Click();
    void File_ScanTickerSymbols_Click();

    // --- Chart window arrangement
    void Window_Cascade();
    void Window_Tile_Horz();
    void Window_Tile();
    void Window_Tile_Vert();
    void GraphArrange();
    void Window_Cascade_MenuItem_Click();
    void Window_Horizontal_MenuItem_Click();
    void Window_Vertical_MenuItem_Click();
    void Window_Toolbar_ButtonClick(int index);
    // Prepares the chart windows for an arrangement and answers the one that was active.
    Graph_Window* zzz_prearrangefrm(int16_t arrangenum);

    // --- Toolbars
    void StandardNew_Toolbar_ButtonClick(int index);
    void View_Toolbar_ButtonClick(int index);
    void Picture1_KeyDown(int KeyCode, int Shift);

    // --- Chart pop-up menus
    void PopUp_Recalculate_MenuItem_Click();
    void ListPopUp_ExpandedView_Click();

    // --- Message channel, timers and message queue
    void Text2_Change();
    void Timer1_Timer();
    void MsgTimer_Timer();
    void TimerRT_Timer();
    // Queues a text for its own information box, shown from the message timer.
    void queueMessage(const QString& text);

    // --- Real-time server
    void RealTimeServer_Load();
    void RealTimeServer_Unload();
    void Tools_RealTimeServer_MenuItem_Click();

    // --- Commands of the File, Edit, View, Format and Insert menus that the toolbars, pop-up
    // and cursor modes run. LEAST FORM: File > Open, Save As and Print, and the Format
    // dialogs, only record that they ran; File > Save reaches the active chart through
    // ChartCalls. The Edit and View commands are MainformEdit*.cpp and MainformView*.cpp.
    void File_New_Click();
    void File_Open_Click();
    void File_Save_Click();
    void File_SaveAs_Click();
    void File_Print_Click();
    void Edit_Cut_MenuItem_Click();
    void Edit_Copy_MenuItem_Click();
    void Edit_Paste_MenuItem_Click();
    void Edit_Delete_MenuItem_Click();
    void Edit_RenameData_MenuItem_Click();
    void Edit_ModifyData_MenuItem_Click();
    void Edit_Configuration_MenuItem_Click();
    void Chart_HideUnhide_MenuItem_Click();
    void Chart_ZoomIn_MenuItem_Click();
    void Chart_ZoomOut_MenuItem_Click();
    void Chart_CrossHair_MenuItem_Click();
    void Chart_AlertWindow_MenuItem_Click();
    void Format_Chart_MenuItem_Click();
    void Format_Data_MenuItem_Click();
    void Format_Toolbar_ButtonClick(int index);
    // The least-form commands that ran, in order.
    QStringList commandLog;

    // --- View, Drawing and Edit commands (MainformView*.cpp, MainformEdit*.cpp). They act on
    // the active chart window; with none they change nothing on a chart.
    void Chart_ChartView_MenuItem_Click();
    void Chart_SnapshotView_MenuItem_Click();
    void Chart_HistoricalView_MenuItem_Click();
    void Chart_PortfolioView_MenuItem_Click();
    void ADC_Correclation_MenuItem_Click() {}
    void ADC_PredAnalysis_MenuItem_Click() {}
    void BrokerageText_Change() {}
    void Chart_SelectionMode_MenuItem_Click();
    void Chart_TrackingMode_MenuItem_Click();
    // A tool of the Drawing menu by its tool code (the Drawing_..._MenuItem_Click commands).
    void Drawing_Tool_Click(int32_t tool);
    void Drawing_RemainInDrawingMode_MenuItem_Click();
    void Chart_DataWindow_MenuItem_Click();
    void Chart_FullScreen_MenuItem_Click();
    void Chart_SelectorBar_MenuItem_Click();
    void Edit_Rename_MenuItem_Click();
    // The frame of a command that opens a modal dialog, wizard or view on the active chart:
    // hourglass, the alerts and orders window hidden while its item is checked, the tutor
    // unloaded (for the time being only, or for good), `modal`, then endOfDialog.
    void modalCommand(bool temporaryTutorUnload, const std::function<void()>& modal);
    // The end of a command's wait: the arrow, then each window's own pointer.
    static void arrowThenDefault();

    // Shows the alerts and orders window when its View item is checked.
    void showAlertWindowIfChecked();
    // How a modal dialog or wizard opened from the frame ends: the tutor, the tracking window and
    // the alerts and orders window come back, the mouse pointer is reset.
    void endOfDialog();
    void hideAlertWindowIfChecked();

    // --- File menu commands and workspaces (MainformFile*.cpp)
    void File_Open_Click2();
    void File_Close_Click();
    void File_CloseAll_Click();
    void Exit_MenuItem_Click();
    void File_SaveAsTemplate_Click();
    void File_Print_Setup_Click();
    void File_Email_Click();
    void File_SaveWorkspace_Click();
    // Collects the open charts into the workspace array; false when the user cancelled.
    bool GetWorkSpacePropertyArray(rt::VArray& props);
    bool WorkSpaceSave(const QString& FileName);
    void SetWorkSpacePropertyArray(const rt::VArray& props, const QString& WorkSpaceName);
    // False when the user cancelled the workspace's save question.
    bool WorkSpaceSaveCheck();
    // The close checks of a chart window that is about to close; false when one refuses.
    bool chartCloseChecks(Graph_Window& chart);
    // Opens a chart file in a new chart window; the window, or null when the chart did not open.
    Graph_Window* openChartFile(const QString& file);
    // After a chart opened: when one of its custom indicators took a restored template's record,
    // the chart's names are refreshed, the chart is set up again and the flag is cleared.
    void refreshRestoredIndicators(Graph_Window* chart);
    bool CurrentWorkspaceChangesMade = false;
    bool EmailSaveDataValuesFlag = false;
    // Exit has run every chart window's close checks already: the windows close without them.
    bool chartsCheckedForExit = false;
    // The charts a damaged workspace file could not give back, as its message named them.
    QStringList lastWorkspaceUnreadable;

    // --- Start-up's calls
    bool WorkSpaceOpen(const QString& fileName);
    void Help_InteractiveTutor_Click();
    void File_RecentFile_MenuItem_Click(int index);
    // File > New: a chart from the new-chart wizard's answer; true when a chart was made.
    bool File_New_Click2();
    // A new chart window in the chart area (not shown until its chart opens).
    Graph_Window* newChartWindow();
    Graph_Window* lastChartWindow() const { return lastChart_; }
    QList<Graph_Window*> chartWindows() const;
    // The active chart window; none when no chart window is open.
    Graph_Window* activeChart() const;

    // A menu item, toolbar button ("View_Toolbar#2") or menu by name; null when there is none.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // The button of a toolbar by its 1-based index.
    QAction* button(QToolBar* bar, int index) const;

    // --- Module variables
    int16_t Object_Type = 0;
    int16_t ignoreactivate = 0;
    bool ShutDown = false;
    QString CurrentWorkspaceName;
    long ChartCount = 0;
    bool UpdatingMenu = false;
    bool CursorSetupFlag = false;
    int16_t PreZoomMode = 0;
    int16_t lastarrange = 0;
    int16_t oldwindowstate = 0;
    bool oldexamplewindowstate = false;
    int32_t LastNonMinimizedWindowState = 0;
    QList<QPointer<QWidget>> MinimizedForm;
    bool TradeStation5 = false;
    double TradeStationExportDate = 0;
    QList<QPointer<Graph_Window>> UnloadedForms;
    QStringList MsgTimerTxt;
    PercentBarObject StatusBar;
    std::unique_ptr<DropDownForm> DropDown;

    // --- Controls
    QMdiArea* mdiArea = nullptr;
    QWidget* Picture1 = nullptr; // the toolbar strip
    QFrame* Shape1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QWidget* Status_Bar_Panel = nullptr;
    // The status bar of the chart windows' read-outs: its panels 1 to 4 (labels).
    QWidget* StatusBar1 = nullptr;
    QList<QLabel*> StatusBar1Panels;
    QLineEdit* Text2 = nullptr;       // hidden command box
    QLineEdit* BrokerageText = nullptr;
    ui::FormTimer* Timer1 = nullptr;
    ui::FormTimer* TimerRT = nullptr;
    ui::FormTimer* MsgTimer = nullptr;
    QToolBar* StandardNew_Toolbar = nullptr;
    QToolBar* View_Toolbar = nullptr;
    QToolBar* Format_Toolbar = nullptr;
    QToolBar* Window_Toolbar = nullptr;
    QMenu* PopUp_Menu = nullptr;
    QMenu* ListPopUp_Menu = nullptr;
    QAction* File_RecentFile_Dash = nullptr;
    std::array<QAction*, 4> File_RecentFile_MenuItem{};
    QAction* File_New = nullptr;
    QAction* File_Exit = nullptr;
    QAction* File_Email = nullptr;
    QAction* Help_InteractiveTutor = nullptr;
    QAction* Help_ShowVideosOnStartup = nullptr;
    QAction* Help_Technical_Support_Website = nullptr;
    QAction* Help_Dash05 = nullptr;
    QAction* Help_About = nullptr;
    QAction* Chart_AlertWindow_MenuItem = nullptr;
    QAction* Chart_FullScreen_MenuItem = nullptr;
    QAction* Chart_CrossHair_MenuItem = nullptr;
    QAction* Chart_SelectionMode_MenuItem = nullptr;
    QAction* Chart_TrackingMode_MenuItem = nullptr;
    QAction* View_ToolBar_MenuItem = nullptr;
    QAction* View_StatusBar_MenuItem = nullptr;
    QAction* Drawing_RemainInDrawingMode_MenuItem = nullptr;
    QAction* ListPopUp_ExpandedView = nullptr;

    // The command channel's program name ("Corvtrader"); tests give their own.
    QString channelName = QStringLiteral("Corvtrader");
    platform::CommandChannel* channel() const { return channel_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildPopUps();
    void buildStatusStrip();
    // The Window menu's list of the open chart windows.
    void rebuildWindowList();
    QList<QAction*> windowList_;
    QAction* addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut = nullptr);
    QAction* addDash(QMenu* menu, const char* name);
    QMenu* addMenu(const char* name, const char* caption);
    void restoreGeometry();
    // The steps of the resize.
    void layOutStrips();
    void followWithCompanions(int16_t state);
    void giveBackMinimizedForm();
    void arrange(int16_t arrangenum, int kind, int16_t arrangement);
    // The deferred TradeStation request of the given code, and its steps.
    void serveRequest(int code);
    struct RequestChart {
        QPointer<Graph_Window> chart;
        bool opened = false;       // the chart is there and on the symbol's page
        bool openedNow = false;    // opened for this request
        bool openedHidden = false; // opened hidden: the frame could not take the focus
    };
    RequestChart findRequestChart(const QString& F, const QString& symbol, int code);
    // Hands the series over (export) or answers the look-back (set-up); false when the request
    // has been answered as done already.
    bool serveChart(const RequestChart& r, int code, const QString& F, const QString& dataName,
                    const QString& ticker);
    void waitForFocus(RequestChart& r);
    void answerDone();
    void answerLookback(qint16 value);
    bool takeFocus();
    QList<QMdiSubWindow*> chartSubWindows() const;

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QActionGroup* viewGroup_ = nullptr;
    // The view button the program last pressed (0 none): a user's click is undone to it before
    // the click's command runs.
    int viewPressed_ = 0;
    void restoreViewPressed();
    Graph_Window* lastChart_ = nullptr;
    platform::CommandChannel* channel_ = nullptr;
    bool unloading_ = false;
    bool loaded_ = false;
};

} // namespace corv
