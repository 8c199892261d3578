// The main window's life: creation, load, activation, click, the close decision, the ordered
// shutdown and the layout of its strips on resize.
#include "mainwindow/Mainform.h"
#include "mainwindow/MainformChartFrame.h"

#include "adapters/link/TradeStationLink.h"
#include "chart/Graph_Window.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/CommandChannel.h"
#include "core/platform/Folders.h"
#include "core/program/ErrorReporter.h"
#include "core/program/Mssch.h"
#include "core/settings/DataDirList.h"
#include "core/settings/MainSettings.h"
#include "core/settings/RecentFiles.h"
#include "core/startup/StartupState.h"
#include "core/ui/Connect.h"
#include "core/ui/Twips.h"
#include "data/FileModule.h"
#include "data/MetaStockLibrary.h"
#include "dialogs/HelpMod.h"
#include "mainwindow/ChartCalls.h"
#include "orders/AlertFormNew.h"
#include "orders/OrderModule.h"
#include "realtime/M3Include.h"
#include "realtime/FeedWindows.h"
#include "realtime/RealTime.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace corv {

namespace {

int16_t stateCode(Qt::WindowStates s)
{
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & Qt::WindowMaximized)
        return 2;
    return 0;
}

Qt::WindowStates qtState(int16_t code)
{
    switch (code) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

// Whole twips, halves to even.
int32_t roundTwips(double twips)
{
    return int32_t(std::nearbyint(twips));
}

} // namespace

Mainform::Mainform(QWidget* parent) : ui::Guarded<QMainWindow>(parent)
{
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(QStringLiteral("Corvane Trader"));
    buildMenus();
    buildPopUps();
    buildToolbars();

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Picture1);
    mdiArea = new QMdiArea(client);
    mdiArea->setObjectName(QStringLiteral("MDIClient"));
    mdiArea->setBackground(QColor(128, 128, 128));
    mdiArea->viewport()->installEventFilter(this); // clicks on the empty client area
    layout->addWidget(mdiArea, 1);
    setCentralWidget(client);
    buildStatusStrip();

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();
    ui::connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    BrokerageText = new QLineEdit(this);
    BrokerageText->setObjectName(QStringLiteral("BrokerageText"));
    BrokerageText->setText(QStringLiteral("Text3"));
    BrokerageText->hide();

    Timer1 = new ui::FormTimer(100, false, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->onTimer([this] { Timer1_Timer(); });
    TimerRT = new ui::FormTimer(200, false, this);
    TimerRT->setObjectName(QStringLiteral("TimerRT"));
    TimerRT->onTimer([this] { TimerRT_Timer(); });
    MsgTimer = new ui::FormTimer(100, false, this);
    MsgTimer->setObjectName(QStringLiteral("MsgTimer"));
    MsgTimer->onTimer([this] { MsgTimer_Timer(); });
    RealTime::items().TimerRT = TimerRT;

    MDIForm_Initialize();
}

Mainform::~Mainform()
{
    err::setOpenChartLister({});
}

void Mainform::MDIForm_Initialize()
{
    Object_Type = 909;
}

// --- look-ups

QAction* Mainform::action(const QString& name) const
{
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return actions_.value(name);
    const QString bar = name.left(hash);
    const int index = name.mid(hash + 1).toInt();
    for (QToolBar* t : {StandardNew_Toolbar, View_Toolbar, Format_Toolbar, Window_Toolbar})
        if (t->objectName() == bar)
            return button(t, index);
    return nullptr;
}

QMenu* Mainform::menu(const QString& name) const
{
    return menus_.value(name);
}

QAction* Mainform::button(QToolBar* bar, int index) const
{
    const QList<QAction*> all = bar->actions();
    return index >= 1 && index <= all.size() ? all[index - 1] : nullptr;
}

QList<QMdiSubWindow*> Mainform::chartSubWindows() const
{
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* s : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (dynamic_cast<Graph_Window*>(s->widget()))
            out << s;
    return out;
}

QList<Graph_Window*> Mainform::chartWindows() const
{
    QList<Graph_Window*> out;
    for (QMdiSubWindow* s : chartSubWindows())
        out << static_cast<Graph_Window*>(s->widget());
    return out;
}

Graph_Window* Mainform::activeChart() const
{
    QMdiSubWindow* s = mdiArea->currentSubWindow();
    return s ? dynamic_cast<Graph_Window*>(s->widget()) : nullptr;
}

// --- load

void Mainform::MDIForm_Load()
{
    CORV_PROC("Mainform", "MDIForm_Load");
    QORTEX1::Globals& g = QORTEX1::globals();
    err::TitleScope crumb(QStringLiteral("MainLoad1"));
    g.MainformLoadedFlag = true;
    err::ignoreErrors([] { QDir().mkpath(platform::Folders::AppPath() + QStringLiteral("/charts")); });
    File_Email->setVisible(true);
    Help_Technical_Support_Website->setVisible(true);
    Help_Dash05->setVisible(true);

    ErrorMod::ErrorTitleSet(QStringLiteral("MainLoad2"));
    auto* alerts = new AlertFormNew(this);
    alerts->onHiddenByClose = [this] { Chart_AlertWindow_MenuItem->setChecked(false); };
    Qortex2::globals().Alertform = alerts;

    ErrorMod::ErrorTitleSet(QStringLiteral("MainLoad3"));
    Help_InteractiveTutor->setChecked(g.InterActiveTutor != 0);
    if (QORTEX1::INI_read_dir() && !QORTEX1::startupGlobals().ini_read_flag && g.VideoPath.isEmpty())
        g.ShowVideoofDayFlag = 0;
    QORTEX1::RecentFileUpdate(QString());

    ErrorMod::ErrorTitleSet(QStringLiteral("MainLoad4"));
    if (StatusBar.PanelControl)
        StatusBar.PanelControl->setTextVisible(true);
    StatusBar.HideCaption();
    menu_update();
    loaded_ = true; // from here on the frame's resizes lay it out
    restoreGeometry();
    Setup_Cursor_Mode(1);

    ErrorMod::ErrorTitleSet(QStringLiteral("MainLoad5"));
    const qint64 handle = qint64(Text2->winId());
    FileModule::Globals& files = FileModule::globals();
    if (files.Omega16Enabled && files.omegaLink)
        files.omegaLink->SetKVXrdhwnd(handle);
    adapters::KVXrdhwnd32(handle);
    adapters::SetKVXrdhwnd32(handle);
    FeedHub::SetKVXhwnd(handle, &M3Include::UMDS_UpdatePercent);
    // Other programs reach the command box through the per-user channel.
    channel_ = new platform::CommandChannel(this);
    channel_->onCommand([this](const QString& text) { Text2->setText(text); });
    channel_->listen(channelName);
    if (g.RealTimeServer == 6 && g.RealTimeServerName == QLatin1String("Dexarch"))
        RealTimeServer_Load();

    ErrorMod::ErrorTitleSet(QStringLiteral("MainLoad7"));
    if (!DropDown)
        DropDown = std::make_unique<DropDownForm>();
    DropDown->Initialize(this);

    // The chart windows reach the frame through the chart frame service.
    setChartFrame(std::make_shared<MainformChartFrame>(this));
    err::setOpenChartLister([this] {
        std::vector<err::OpenChart> out;
        for (Graph_Window* c : chartWindows())
            out.push_back({c->GraphName, c->GraphFileName});
        return out;
    });
}

void Mainform::restoreGeometry()
{
    QORTEX1::Globals& g = QORTEX1::globals();
    const QORTEX1::StartupGlobals& s = QORTEX1::startupGlobals();
    if (s.DeskTopLeft > g.WindowLeft)
        g.WindowLeft = roundTwips(s.DeskTopLeft);
    if (s.DeskTopTop > g.WindowTop)
        g.WindowTop = roundTwips(s.DeskTopTop);
    if (s.DeskTopWidth < g.WindowWidth)
        g.WindowWidth = roundTwips(s.DeskTopWidth);
    if (s.DeskTopHeight < g.WindowHeight)
        g.WindowHeight = roundTwips(s.DeskTopHeight);
    if (s.DeskTopLeft + s.DeskTopWidth < g.WindowLeft + g.WindowWidth)
        g.WindowLeft = roundTwips(s.DeskTopLeft + s.DeskTopWidth - g.WindowWidth);
    if (s.DeskTopTop + s.DeskTopHeight < g.WindowTop + g.WindowHeight)
        g.WindowTop = roundTwips(s.DeskTopTop + s.DeskTopHeight - g.WindowHeight);
    if (g.WindowMinMaxState == 1)
        g.WindowMinMaxState = 2;

    if (stateCode(windowState()) != 0)
        setWindowState(Qt::WindowNoState);
    const int16_t remembered = g.WindowMinMaxState;
    // The geometry is the outer frame's: the window exists first, so that its frame is known.
    (void)winId();
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    move(ui::twipsToPixelsX(g.WindowLeft), ui::twipsToPixelsY(g.WindowTop));
    resize(ui::twipsToPixelsX(g.WindowWidth) - frameExtra.width(),
           ui::twipsToPixelsY(g.WindowHeight) - frameExtra.height());
    setWindowState(qtState(remembered));
    g.pretutorwindowstate = stateCode(windowState());
}

// --- activation and click

void Mainform::MDIForm_Activate()
{
    CORV_PROC("Mainform", "MDIForm_Activate");
    if (ignoreactivate == 0)
        return;
    err::ignoreErrors([this] {
        if (Graph_Window* c = activeChart())
            chartCalls().Form_Activate(*c);
    });
    menu_update();
}

void Mainform::MDIForm_Click()
{
    CORV_PROC("Mainform", "MDIForm_Click");
    if (QORTEX1::globals().Cursor_Mode == 1)
        for (Graph_Window* c : chartWindows())
            chartCalls().UnselectAll(*c, true);
    menu_update();
}

// --- close and shutdown

void Mainform::MDIForm_QueryUnload(int UnloadMode)
{
    CORV_PROC("Mainform", "MDIForm_QueryUnload");
    ShutDown = UnloadMode == 2;
}

void Mainform::closeEvent(QCloseEvent* e)
{
    if (unloading_) {
        e->accept();
        return;
    }
    // The reason code 2: the desktop session is ending.
    MDIForm_QueryUnload(qApp->isSavingSession() ? 2 : 0);
    // Each chart window runs its own close check; one that refuses stops the whole close.
    QORTEX1::globals().CloseAllFlag = true;
    for (QMdiSubWindow* s : chartSubWindows()) {
        if (!s->close()) {
            QORTEX1::globals().CloseAllFlag = false;
            e->ignore();
            return;
        }
    }
    QORTEX1::globals().CloseAllFlag = false;
    unloading_ = true;
    e->accept();
    MDIForm_Unload();
}

void Mainform::MDIForm_Unload()
{
    CORV_PROC("Mainform", "MDIForm_Unload");
    QORTEX1::Globals& g = QORTEX1::globals();
    StatusBar.ShowCaption(QStringLiteral("Shutting down ..."));
    OrderModule::BrokerageUnload();
    HelpMod::UnloadTutor(false);
    if (auto* alerts = dynamic_cast<AlertFormNew*>(Qortex2::globals().Alertform.data())) {
        alerts->CodeUnload = true;
        alerts->close();
        delete alerts;
    }
    if (stateCode(windowState()) == 0) {
        const QRect r = frameGeometry();
        g.WindowLeft = roundTwips(ui::pixelsToTwipsX(r.x()));
        g.WindowTop = roundTwips(ui::pixelsToTwipsY(r.y()));
    }
    g.WindowMinMaxState = stateCode(windowState());
    Qortex2::ClearErrorFlag();
    if (!CurrentWorkspaceName.isEmpty())
        QORTEX1::RecentFileUpdate(CurrentWorkspaceName);
    QORTEX1::INI_Write();
    QORTEX1::INI_Write_Dir();
    FileModule::Globals& files = FileModule::globals();
    if (!ShutDown && files.Omega16Enabled && files.omegaLink)
        files.omegaLink->SetKVXrdhwnd(0);
    adapters::KVXrdhwnd32(0);
    adapters::SetKVXrdhwnd32(0);
    FeedHub::SetKVXhwnd(0, nullptr);
    if (channel_)
        channel_->close();
    Metastock::MetaStock_UnInit();
    RealTimeServer_Unload();
    hide();
    err::setOpenChartLister({});
    QORTEX1::startupGlobals().MainFormUnloaded = true;
    QORTEX1::MainEnd();
}


// --- resize

void Mainform::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    MDIForm_Resize();
}

void Mainform::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        MDIForm_Resize();
    else if (e->type() == QEvent::ActivationChange && isActiveWindow())
        MDIForm_Activate();
}

void Mainform::MDIForm_Resize()
{
    CORV_PROC("Mainform", "MDIForm_Resize");
    QORTEX1::Globals& g = QORTEX1::globals();
    const QORTEX1::StartupGlobals& s = QORTEX1::startupGlobals();
    if (s.MainFormUnloaded || !loaded_)
        return;
    g.lastwindowstate = oldwindowstate;
    if (s.DistributedGAClientHidden) {
        setVisible(false);
        return;
    }
    const int16_t state = stateCode(windowState());
    if (state != 1) {
        layOutStrips();
        // Tiled chart windows follow the client area; a maximised active chart stays as it is.
        bool activeMaximised = false;
        if (QMdiSubWindow* sub = mdiArea->currentSubWindow())
            activeMaximised = sub->isMaximized();
        if (!activeMaximised)
            GraphArrange();
    }
    if (state == 0) {
        const QRect r = frameGeometry();
        g.WindowLeft = roundTwips(ui::pixelsToTwipsX(r.x()));
        g.WindowTop = roundTwips(ui::pixelsToTwipsY(r.y()));
        g.WindowHeight = roundTwips(ui::pixelsToTwipsY(r.height()));
        g.WindowWidth = roundTwips(ui::pixelsToTwipsX(r.width()));
    }
    g.WindowMinMaxState = state;
    followWithCompanions(state);
    oldwindowstate = state;
    if (state != 1) {
        giveBackMinimizedForm();
        LastNonMinimizedWindowState = state;
    }
}

void Mainform::layOutStrips()
{
    const double W = ui::pixelsToTwipsX(frameGeometry().width());
    const double p = ui::twipsPerPixelY();
    const double stripHeight = ui::pixelsToTwipsY(Picture1->height());
    Picture1->update();
    // The frame shape's sides lie outside the strip: a shadow line along its top and bottom.
    Shape1->setGeometry(ui::twipsToPixelsX(-120), 0, ui::twipsToPixelsX(W + 1000), Picture1->height());
    Line2->setGeometry(0, ui::twipsToPixelsY(p), ui::twipsToPixelsX(W + 1000), 1);
    Line3->setGeometry(0, 0, 1, ui::twipsToPixelsY(stripHeight - p));

    StatusBar1Panels[0]->setMinimumWidth(ui::twipsToPixelsX(2025));
    const auto panels = [this](int count) {
        while (StatusBar1Panels.size() < count) {
            auto* panel = new QLabel(StatusBar1);
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Sunken);
            StatusBar1->layout()->addWidget(panel);
            StatusBar1Panels << panel;
        }
        for (int i = 2; i < count; ++i)
            StatusBar1Panels[i]->setFixedWidth(ui::twipsToPixelsX(2300));
    };
    double barWidth = 3350;
    const int16_t server = QORTEX1::globals().RealTimeServer;
    if (server == 2) { // QuoteCom: two panels of connection status
        panels(4);
        barWidth = 7950;
    } else if (server == 7) { // eSignal: one
        panels(3);
        barWidth = 5650;
    }
    StatusBar1->setFixedWidth(ui::twipsToPixelsX(barWidth));
    StatusBar1->setProperty("twipsWidth", barWidth);
    StatusBar1->setFixedHeight(std::max(1, Status_Bar_Panel->height() - ui::twipsToPixelsY(30)));
    // A very narrow strip keeps the caption panel's width.
    if (ui::pixelsToTwipsX(Status_Bar_Panel->width()) > 120 && StatusBar.LabelControl && StatusBar.PanelControl) {
        const double left = ui::pixelsToTwipsX(StatusBar.PanelControl->x());
        StatusBar.LabelControl->setFixedWidth(std::max(0, ui::twipsToPixelsX(W - left - 120)));
    }
}

void Mainform::followWithCompanions(int16_t state)
{
    const QORTEX1::Globals& g = QORTEX1::globals();
    if (state == 1) {
        oldexamplewindowstate = isexamplehelpup();
        HelpMod::UnloadTutor(false);
        hideAlertWindowIfChecked();
    } else if (oldwindowstate == 1) {
        Tutorial_Update();
        if (oldexamplewindowstate)
            HelpMod::SetExampleHelp(QString(), false);
        if (g.DataWindow_Mode || g.Cursor_Mode == 2)
            ShowTrackingForm();
        showAlertWindowIfChecked();
    }
}

void Mainform::giveBackMinimizedForm()
{
    // One wizard window per resize.
    if (MinimizedForm.isEmpty())
        return;
    QPointer<QWidget> w = MinimizedForm.takeFirst();
    if (w) {
        w->setWindowState(Qt::WindowNoState);
        w->setVisible(true);
    }
}

void Mainform::showAlertWindowIfChecked()
{
    if (Chart_AlertWindow_MenuItem->isChecked())
        if (QWidget* w = qobject_cast<QWidget*>(Qortex2::globals().Alertform.data()))
            w->show();
}

void Mainform::hideAlertWindowIfChecked()
{
    if (Chart_AlertWindow_MenuItem->isChecked())
        if (QWidget* w = qobject_cast<QWidget*>(Qortex2::globals().Alertform.data()))
            w->hide();
}

// --- start-up's calls

void Mainform::Help_InteractiveTutor_Click()
{
    CORV_PROC("Mainform", "Help_InteractiveTutor_Click");
    Help_InteractiveTutor->setChecked(!Help_InteractiveTutor->isChecked());
}

Graph_Window* Mainform::newChartWindow()
{
    auto* g = new Graph_Window;
    QMdiSubWindow* sub = mdiArea->addSubWindow(g);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(640, 420);
    lastChart_ = g;
    QObject::connect(g, &QObject::destroyed, this, [this, g] {
        if (lastChart_ == g)
            lastChart_ = nullptr;
    });
    return g;
}

} // namespace corv
