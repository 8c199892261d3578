// The frame's menu update, cursor modes, public operations, Tools menu, toolbars and pop-up.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/Error.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/Folders.h"
#include "core/settings/RealTimeSettings.h"
#include "core/settings/RecentFiles.h"
#include "core/startup/StartupState.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "data/DataSourcesForm.h"
#include "data/FileModule.h"
#include "dialogs/HelpMod.h"
#include "dialogs/OptionsForm.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/MenuRules.h"
#include "realtime/FeedWindows.h"
#include "realtime/RealTime.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizChart.h"
#include "wizards/WizObj.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace corv {

// --- the menu update

void Mainform::menu_update()
{
    CORV_PROC("Mainform", "menu_update");
    Graph_Window* chart = activeChart();
    UpdatingMenu = true;
    MenuRules::Inputs in;
    if (chart)
        in.chart = chartCalls().menuState(*chart);
    const QORTEX1::Globals& g = QORTEX1::globals();
    in.Cursor_Mode = g.Cursor_Mode;
    in.DrawingStyle = g.DrawingStyle;
    in.viewButton1Enabled = button(View_Toolbar, 1)->isEnabled();
    if (QWidget* style = Format_Toolbar->widgetForAction(button(Format_Toolbar, 1)))
        in.stylePicture = style->property("Picture").toInt();
    in.alertWindowChecked = Chart_AlertWindow_MenuItem->isChecked();
    in.formatDataCaption = action(QStringLiteral("Format_Data_MenuItem"))->text();
    in.zoomOutMenuEnabled = action(QStringLiteral("Chart_ZoomOut_MenuItem"))->isEnabled();
    const MenuRules::Plan plan = MenuRules::menuPlan(in);

    if (plan.closeWorkspace && !CurrentWorkspaceName.isEmpty()) {
        QORTEX1::RecentFileUpdate(CurrentWorkspaceName);
        CurrentWorkspaceName.clear();
    } else if (plan.closeWorkspace) {
        CurrentWorkspaceName.clear();
    }
    QORTEX1::startupGlobals().MSGBOXTITLE = plan.frameCaption;
    ui::setProgramTitle(plan.frameCaption);
    setWindowTitle(plan.frameCaption);

    for (const MenuRules::Setting& s : plan.settings) {
        if (s.item == QLatin1String("StatusBar1")) {
            StatusBar1->setVisible(s.value.toBool());
            continue;
        }
        QAction* a = action(s.item);
        if (!a)
            err::raise(5, QStringLiteral("No menu item ") + s.item);
        switch (s.prop) {
        case MenuRules::Prop::Visible:
            a->setVisible(s.value.toBool());
            break;
        case MenuRules::Prop::Enabled:
            a->setEnabled(s.value.toBool());
            break;
        case MenuRules::Prop::Checked:
            a->setChecked(s.value.toBool());
            break;
        case MenuRules::Prop::Caption:
            a->setText(s.value.toString());
            break;
        case MenuRules::Prop::Picture:
            if (QWidget* w = Format_Toolbar->widgetForAction(a))
                w->setProperty("Picture", s.value.toInt());
            break;
        }
    }
    if (plan.runAlertWindowCommand)
        Chart_AlertWindow_MenuItem_Click();
    viewPressed_ = 0;
    for (int i = 1; i <= 4; ++i)
        if (button(View_Toolbar, i)->isChecked())
            viewPressed_ = i;
    UpdatingMenu = false;
}

void Mainform::restoreViewPressed()
{
    for (int i = 1; i <= 4; ++i)
        button(View_Toolbar, i)->setChecked(i == viewPressed_);
}

void Mainform::View_ToolBar_MenuItem_Click()
{
    CORV_PROC("Mainform", "View_ToolBar_MenuItem_Click");
    View_ToolBar_MenuItem->setChecked(!View_ToolBar_MenuItem->isChecked());
    Picture1->setVisible(View_ToolBar_MenuItem->isChecked());
    menu_update();
}

void Mainform::View_StatusBar_MenuItem_Click()
{
    CORV_PROC("Mainform", "View_StatusBar_MenuItem_Click");
    View_StatusBar_MenuItem->setChecked(!View_StatusBar_MenuItem->isChecked());
    Status_Bar_Panel->setVisible(View_StatusBar_MenuItem->isChecked());
    menu_update();
}

void Mainform::Refresh()
{
    CORV_PROC("Mainform", "Refresh");
    // Everything waiting to be painted is painted now; nothing new is invalidated.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

// --- cursor modes

void Mainform::Setup_Cursor_Mode(int16_t& mode)
{
    CORV_PROC("Mainform", "Setup_Cursor_Mode");
    QORTEX1::Globals& g = QORTEX1::globals();
    CursorSetupFlag = true;
    if (mode == 3 || mode == 4) {
        if (g.Cursor_Mode == 1 || g.Cursor_Mode == 2)
            PreZoomMode = g.Cursor_Mode;
        else if (mode == g.Cursor_Mode)
            mode = PreZoomMode;
    }
    g.OldCursor_Mode = g.Cursor_Mode;
    g.Cursor_Mode = mode;
    const auto reapply = [this] {
        for (Graph_Window* c : chartWindows())
            chartCalls().Setup_Cursor_Mode(*c, true);
    };
    const auto press = [this](int index) {
        QAction* b = button(View_Toolbar, index);
        if (b->isEnabled())
            b->setChecked(true);
    };
    const auto checks = [this](bool selection, bool tracking, bool crossHair) {
        Chart_SelectionMode_MenuItem->setChecked(selection);
        Chart_TrackingMode_MenuItem->setChecked(tracking);
        Chart_CrossHair_MenuItem->setChecked(crossHair);
    };
    switch (mode) {
    case 1:
        reapply();
        press(1);
        checks(true, false, false);
        break;
    case 2:
        reapply();
        err::ignoreErrors([this] {
            if (Graph_Window* c = activeChart())
                chartCalls().Set_Cursor(*c);
        });
        QORTEX1::DoEventsLog(QStringLiteral("Setup_Cursor_mode"));
        err::ignoreErrors([this] {
            if (Graph_Window* c = activeChart())
                if (QWidget* sub = c->parentWidget())
                    sub->show();
        });
        press(2);
        checks(false, true, true);
        Chart_CrossHair_MenuItem_Click();
        break;
    case 3:
        press(3);
        reapply();
        break;
    case 4:
        reapply();
        err::ignoreErrors([this] {
            if (Graph_Window* c = activeChart())
                chartCalls().GraphZoomOut(*c);
        });
        break;
    case 11:
        reapply();
        if (button(View_Toolbar, 1)->isEnabled())
            for (int i = 1; i <= 3; ++i)
                button(View_Toolbar, i)->setChecked(false);
        checks(false, false, false);
        break;
    default:
        break;
    }
    if (mode != 2)
        Tutorial_Update();
    menu_update();
    CursorSetupFlag = false;
}

// --- public operations

void Mainform::Tutorial_Update()
{
    CORV_PROC("Mainform", "Tutorial_Update");
    if (!isVisible())
        return;
    if (Help_InteractiveTutor->isChecked() && !Chart_FullScreen_MenuItem->isChecked()) {
        int topic;
        if (HelpMod::globals().ExampleTutorialTopic != 0)
            topic = HelpMod::globals().ExampleTutorialTopic;
        else if (activeChart())
            topic = QORTEX1::globals().Cursor_Mode == 3 ? 109 : 11;
        else
            topic = ChartCount > 0 ? 10 : 1;
        HelpMod::SetTutor(topic, this, false, false);
    } else if (!Help_InteractiveTutor->isChecked()) {
        HelpMod::UnloadTutor(false);
    }
}

void Mainform::ShowTrackingForm()
{
    CORV_PROC("Mainform", "ShowTrackingForm");
    Graph_Window* c = activeChart();
    if (!c)
        return;
    QPointer<Graph_Window> chart(c);
    chartCalls().Set_Cursor(*c);
    QORTEX1::DoEventsLog(QStringLiteral("ShowTrackingForm"));
    err::ignoreErrors([&] {
        if (chart && chart->GraphLoaded)
            if (QWidget* sub = chart->parentWidget())
                sub->show();
    });
    QORTEX1::DoEventsLog(QStringLiteral("ShowTrackingForm2"));
}

QString Mainform::browserFailureText(const QString& url, int r)
{
    const QString title = QORTEX1::startupGlobals().MSGBOXTITLE;
    if (r == 31)
        return title + QStringLiteral(" could not find a file association for ") + url +
               QStringLiteral(" on your system. You should check that your browser") +
               QStringLiteral("is correctly installed and associated with this type of file.");
    return title + QStringLiteral(" had a problem running your web browser. ") +
           QStringLiteral("You should check that your browser is correctly installed. ") + QStringLiteral("(Error") +
           QString::number(r) + QStringLiteral(")");
}

bool Mainform::ShellToBrowser(QWidget*, const QString& url, int32_t)
{
    CORV_PROC("Mainform", "ShellToBrowser");
    int r = 33;
    const QUrl target = QUrl::fromUserInput(url, platform::Folders::AppPath());
    if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile()))
        r = 2; // the file is not there
    else if (!target.isValid() || !QDesktopServices::openUrl(target))
        r = 31; // nothing on the system opens it
    if (r > 32)
        return true;
    ui::MsgBox(browserFailureText(url, r), ui::vbExclamation, QStringLiteral("Browser Unavailable"));
    return false;
}

bool Mainform::isexamplehelpup()
{
    CORV_PROC("Mainform", "isexamplehelpup");
    const QString title = QStringLiteral("Corvane Trader Examples");
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->windowTitle() == title) {
            found = w;
            break;
        }
        if (!found && w->windowTitle().startsWith(title))
            found = w;
    }
    if (!found)
        return false;
    found->raise();
    found->activateWindow();
    return true;
}

void Mainform::Finished_Insert_Prediction(Graph_Window* graph, WizObj& Wizard, bool returnval)
{
    CORV_PROC("Mainform", "Finished_Insert_Prediction");
    if (returnval && graph) {
        const int32_t bg = graph->background_color;
        const bool dark = bg == 0x000000 || bg == 0x404040 || bg == 0x808080;
        const int32_t first = dark ? 0xFF8000 : 0xFF0000;
        const int32_t other = dark ? 0x00FF00 : 0x008000;
        ui::setMousePointer(11);
        if (const rt::Collection* result = Qortex2::collectionOf(Wizard.Result)) {
            if (result->count() == 2) {
                chartCalls().Add(*graph, (*result)[1], false, 4, first, 0, false, true);
                chartCalls().Add(*graph, (*result)[2], true, 4, other, 0, false, false);
            } else if (result->count() >= 3) {
                chartCalls().Add(*graph, (*result)[3], true, 2, other, 0, false, false);
            }
        }
    }
    menu_update();
    endOfDialog();
}

void Mainform::DropDownForm_CallBack(QToolButton*& Button)
{
    CORV_PROC("Mainform", "DropDownForm_CallBack");
    for (int i = 1; i <= 2; ++i)
        if (Format_Toolbar->widgetForAction(button(Format_Toolbar, i)) == Button)
            Format_Toolbar_ButtonClick(i);
}

void Mainform::New_Chart(double& freq)
{
    CORV_PROC("Mainform", "New_Chart");
    ui::setMousePointer(11);
    {
        WizObj frame;
        bool finished = false;
        {
            WizChart wizard(this);
            finished = wizard.run(frame, this);
        }
        if (finished) {
            ui::setMousePointer(11);
            std::vector<int32_t> instruments;
            if (const rt::Collection* chosen = Qortex2::collectionOf(frame.Result))
                for (const rt::Variant& v : *chosen)
                    instruments.push_back(v.toLong());
            Graph_Window* chart = newChartWindow();
            if (chart->Setup(instruments, freq, 0)) {
                chart->parentWidget()->show();
                chart->show();
                chart->repaint();
            } else {
                chart->parentWidget()->close();
            }
        }
    }
    menu_update();
    ui::setMousePointer(1);
    ui::setMousePointer(0);
}

// --- Tools menu

void Mainform::endOfDialog()
{
    Tutorial_Update();
    const QORTEX1::Globals& g = QORTEX1::globals();
    if (g.DataWindow_Mode || g.Cursor_Mode == 2)
        ShowTrackingForm();
    showAlertWindowIfChecked();
    ui::setMousePointer(1);
    ui::setMousePointer(0);
}

void Mainform::Tools_Program_Options_Click()
{
    CORV_PROC("Mainform", "Tools_Program_Options_Click");
    Qortex2::ClearErrorFlag();
    ui::setMousePointer(11);
    hideAlertWindowIfChecked();
    {
        OptionsForm options(this);
        options.exec();
    }
    endOfDialog();
}

// --- real-time server

void Mainform::RealTimeServer_Load()
{
    CORV_PROC("Mainform", "RealTimeServer_Load");
    QORTEX1::Globals& g = QORTEX1::globals();
    err::TitleScope step(QStringLiteral("RealTimeServer_Load"));
    const int16_t n = g.RealTimeServer;
    if (n == 2 || (n == 4 && RealTime::settingsGlobals().RTUseTS2000IniFlag) || n == 5 || n == 6) {
        FeedWindow* w = FeedWindows::forServer(n);
        g.RTLink = w;
        w->load();
        g.RTLinkLoaded = true;
    } else if (n == 7) {
        step.set(QStringLiteral("RealTimeServer_Load #1"));
        FeedWindow* w = FeedWindows::forServer(n);
        g.RTLink = w;
        step.set(QStringLiteral("RealTimeServer_Load #2"));
        w->load();
        step.set(QStringLiteral("RealTimeServer_Load #3"));
        g.RTLinkLoaded = true;
    } else if (n > 0) {
        // No feed window for that number (or the TradeStation 2000i server not admitted).
        g.RealTimeServer = 0;
        g.RTLinkLoaded = false;
    }
}

void Mainform::RealTimeServer_Unload()
{
    CORV_PROC("Mainform", "RealTimeServer_Unload");
    QORTEX1::Globals& g = QORTEX1::globals();
    err::TitleScope step(QStringLiteral("RTServerUnload"));
    RealTime::RTRemoveClearCheck();
    if (g.RealTimeServer > 0 && g.RTLinkLoaded)
        if (auto* w = dynamic_cast<FeedWindow*>(g.RTLink.data()))
            w->unload();
    g.RTLink = nullptr;
    g.RTLinkLoaded = false;
    g.RealTimeServer = 0;
}

void Mainform::Tools_RealTimeServer_MenuItem_Click()
{
    CORV_PROC("Mainform", "Tools_RealTimeServer_MenuItem_Click");
    Qortex2::ClearErrorFlag();
    ui::setMousePointer(11);
    hideAlertWindowIfChecked();
    FileModule::Globals& files = FileModule::globals();
    files.DialDataDownloadUpdate2 = 0;
    files.DialDataDownloadUpdate = 0;
    DataSourcesForm::ShowModal(0);
    if (files.DialDataDownloadUpdate2)
        FileModule::SetDialDataDownloadDirectory(true);
    if (files.DialDataDownloadUpdate)
        for (Graph_Window* c : chartWindows())
            err::ignoreErrors([c] {
                chartCalls().zzz_Graph_Update(
                    *c, true, false, false, false,
                    QStringLiteral("downloading new data and applying splits/adjustments to old data"));
            });
    menu_update();
    endOfDialog();
}

// --- toolbars

void Mainform::StandardNew_Toolbar_ButtonClick(int index)
{
    CORV_PROC("Mainform", "StandardNew_Toolbar_ButtonClick");
    Graph_Window* chart = activeChart();
    switch (index) {
    case 1:
        File_New_Click();
        break;
    case 2:
        File_Open_Click();
        break;
    case 3:
        if (chart && chart->GraphFileName.isEmpty())
            File_SaveAs_Click();
        else
            File_Save_Click();
        break;
    case 5:
        File_Print_Click();
        break;
    case 7:
        Edit_Cut_MenuItem_Click();
        break;
    case 8:
        Edit_Copy_MenuItem_Click();
        break;
    case 9:
        Edit_Paste_MenuItem_Click();
        break;
    default:
        break;
    }
}

void Mainform::View_Toolbar_ButtonClick(int index)
{
    CORV_PROC("Mainform", "View_Toolbar_ButtonClick");
    if (CursorSetupFlag)
        return;
    if (index >= 1 && index <= 4)
        Setup_Cursor_Mode(int16_t(index));
}

void Mainform::Picture1_KeyDown(int KeyCode, int Shift)
{
    CORV_PROC("Mainform", "Picture1_KeyDown");
    if (KeyCode == 69 && Shift == 6)
        err::raise(18, QStringLiteral("User generated Bug Report"));
}

bool Mainform::eventFilter(QObject* watched, QEvent* e)
{
    return err::guardOr(
        [&] {
            if (e->type() == QEvent::KeyPress) {
                const bool onStrip = watched == Picture1 ||
                                     (qobject_cast<QWidget*>(watched) &&
                                      qobject_cast<QWidget*>(watched)->parentWidget() &&
                                      Picture1->isAncestorOf(qobject_cast<QWidget*>(watched)));
                if (onStrip) {
                    auto* k = static_cast<QKeyEvent*>(e);
                    int shift = 0;
                    if (k->modifiers() & Qt::ShiftModifier)
                        shift |= 1;
                    if (k->modifiers() & Qt::ControlModifier)
                        shift |= 2;
                    if (k->modifiers() & Qt::AltModifier)
                        shift |= 4;
                    const int key = k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z ? k->key() : k->key() & 0xFFFF;
                    Picture1_KeyDown(key, shift);
                    return false;
                }
            }
            if (e->type() == QEvent::MouseButtonPress && watched == mdiArea->viewport())
                MDIForm_Click();
            return QMainWindow::eventFilter(watched, e);
        },
        true);
}

// --- chart pop-up menus

void Mainform::PopUp_Recalculate_MenuItem_Click()
{
    CORV_PROC("Mainform", "PopUp_Recalculate_MenuItem_Click");
    QORTEX1::DoEventsLog(QStringLiteral("PopUp_Recalculate_MenuItem_Click"));
    Graph_Window* chart = activeChart();
    if (!chart)
        err::raise(91);
    chartCalls().markFilesForRefresh(*chart);
    QORTEX1::Globals& g = QORTEX1::globals();
    g.GlobalRecalculateFlag = true;
    err::guard([&] {
        chartCalls().zzz_Graph_Update(*chart, true, false, false, false, QStringLiteral("Chart recalculate"));
    });
    g.GlobalRecalculateFlag = false;
}

void Mainform::ListPopUp_ExpandedView_Click()
{
    CORV_PROC("Mainform", "ListPopUp_ExpandedView_Click");
    ListPopUp_ExpandedView->setChecked(!ListPopUp_ExpandedView->isChecked());
}

} // namespace corv
