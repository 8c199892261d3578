// The chart window's controls, its load at the first show, and its own events: activation,
// deactivation, focus, click, mouse-down, keys and the hidden export button.

#include "chart/ChartDataSources.h"
#include "chart/ChartFrame.h"
#include "chart/ChartLoadRules.h"
#include "chart/Graph_Window.h"
#include "chart/SplitStrip.h"

#include "controls/GraphControl.h"
#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/Folders.h"
#include "core/settings/DirectoryList.h"
#include "core/ui/Connect.h"
#include "core/ui/FormTimer.h"
#include "core/ui/Twips.h"
#include "data/DataFileLinks.h"
#include "indicators/CustomIndicatorRestore.h"
#include "model/datacluster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

namespace corv {

// The chart's registration on its data sources: data sources call it for real-time bars and
// count registrations by the chart's identity.
class Graph_Window::RealTimeLink : public QObject, public RealTimeListener {
public:
    explicit RealTimeLink(Graph_Window* w) : QObject(w), w_(w) {}
    int32_t listenerUniqueId() const override { return w_->uniqueid; }
    bool GraphLoaded() override { return w_->GraphLoaded; }
    // Completed bars and ticks of the sources the chart is registered on reach the chart.
    void UpdateFullBar(const QString& ticker, double lastDate, double ServerTime, bool recalculate,
                       int32_t newDataFlag) override
    {
        w_->UpdateFullBar(ticker, lastDate, ServerTime, recalculate, newDataFlag);
    }
    void zzz_Graph_UpdateLastPrice(int32_t rtFile) override { w_->zzz_Update_Graph_LastPrice(rtFile); }

private:
    Graph_Window* w_;
};

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->adjustSize();
    return l;
}

QComboBox* makeCombo(QWidget* parent, const char* name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    return c;
}

QTableWidget* makeGrid(QWidget* panel, const char* name)
{
    auto* g = new QTableWidget(panel);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

QWidget* makePanel(QWidget* parent, const char* name)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p->setPalette(pal);
    return p;
}

} // namespace

void Graph_Window::createControls()
{
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFocusPolicy(Qt::ClickFocus);
    realTimeLink_ = new RealTimeLink(this);

    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFont(QFont(QStringLiteral("Arial"), 7));
    Panel->installEventFilter(this);
    Label1 = makeLabel(Panel, "Label1", QStringLiteral(" &Symbol "));
    Combo1 = makeCombo(Panel, "Combo1", true);
    Label1->setBuddy(Combo1);
    Label2 = makeLabel(Panel, "Label2", QStringLiteral(" &Name "));
    Combo2 = makeCombo(Panel, "Combo2", true);
    Label2->setBuddy(Combo2);
    Frequency_Label = makeLabel(Panel, "Frequency_Label", QStringLiteral(" F&requency"));
    Frequency_Combo = makeCombo(Panel, "Frequency_Combo", false);
    Frequency_Label->setBuddy(Frequency_Combo);
    Frequency_Combo->resize(ui::twipsToPixelsX(1455), ui::twipsToPixelsY(315));
    Frequency_Combo->hide();
    Frequency_Text = new QLineEdit(Panel);
    Frequency_Text->setObjectName(QStringLiteral("Frequency_Text"));
    Frequency_Text->setAlignment(Qt::AlignRight);
    Frequency_Text->resize(ui::twipsToPixelsX(675), ui::twipsToPixelsY(255));
    Frequency_Text->hide();
    AfterHours_Check = new QCheckBox(QStringLiteral("AfterHours"), Panel);
    AfterHours_Check->setObjectName(QStringLiteral("AfterHours_Check"));
    AfterHours_Check->resize(ui::twipsToPixelsX(1215), ui::twipsToPixelsY(255));
    Command1 = new QPushButton(QStringLiteral("Command1"), Panel);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();
    Line1 = new QFrame(Panel);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->hide();

    GraphPanel = makePanel(Panel, "GraphPanel");
    GraphPanel->installEventFilter(this);
    Pego1 = new GraphControl(GraphPanel);
    Pego1->setObjectName(QStringLiteral("Pego1"));
    SnapShotPanel = makePanel(Panel, "SnapShotPanel");
    SnapShotSpread = makeGrid(SnapShotPanel, "SnapShotSpread");
    HistoricalPanel = makePanel(Panel, "HistoricalPanel");
    HistoricalSpread = makeGrid(HistoricalPanel, "HistoricalSpread");
    PortfolioPanel = makePanel(Panel, "PortfolioPanel");
    PortfolioSpread = makeGrid(PortfolioPanel, "PortfolioSpread");
    SnapShotPanel->hide();
    HistoricalPanel->hide();
    PortfolioPanel->hide();
    SSPanel1 = new SplitStrip(Qt::Vertical, Panel);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel2 = new SplitStrip(Qt::Horizontal, Panel);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel3 = new SplitStrip(Qt::Horizontal, Panel);
    SSPanel3->setObjectName(QStringLiteral("SSPanel3"));
    int bar = 0;
    for (SplitStrip* strip : {SSPanel1, SSPanel2, SSPanel3}) {
        strip->hide();
        ui::connect(strip, &SplitStrip::dragged, this, [this, b = ++bar](double x, double y) { splitBarMoved(b, x, y); });
    }

    // The tooltip box lies on the window itself, above the panel.
    ToolTip = new QFrame(this);
    ToolTip->setObjectName(QStringLiteral("ToolTip"));
    ToolTip->setAutoFillBackground(true);
    QPalette tip = ToolTip->palette();
    tip.setColor(QPalette::Window, QColor(255, 255, 128));
    ToolTip->setPalette(tip);
    ToolTip->hide();
    ToolTipLabel = new QLabel(QStringLiteral("ToolTip"), ToolTip);
    ToolTipLabel->setObjectName(QStringLiteral("ToolTipLabel"));
    ToolTipLabel->setFont(QFont(QStringLiteral("Arial"), 7));
    ToolTipLabel->setMouseTracking(true);
    ToolTipLabel->installEventFilter(this);
    ToolTipTimer = new ui::FormTimer(500, false, this);
    ToolTipTimer->setObjectName(QStringLiteral("ToolTipTimer"));
    ToolTipTimer->onTimer([this] { ToolTipTimer_Timer(); });
    // Key preview: the window sees every key before the focused control does.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The selector bar's events.
    const auto wire = [this](QComboBox* box, void (Graph_Window::*gotFocus)(), void (Graph_Window::*lostFocus)(),
                             void (Graph_Window::*keyDown)(int), void (Graph_Window::*keyUp)(int),
                             void (Graph_Window::*click)()) {
        auto* events = new ComboBoxEvents(box);
        ui::connect(events, &ComboBoxEvents::gotFocus, this, [this, gotFocus] { (this->*gotFocus)(); });
        ui::connect(events, &ComboBoxEvents::lostFocus, this, [this, lostFocus] { (this->*lostFocus)(); });
        ui::connect(events, &ComboBoxEvents::keyDown, this, [this, keyDown](int k) { (this->*keyDown)(k); });
        ui::connect(events, &ComboBoxEvents::keyUp, this, [this, keyUp](int k) { (this->*keyUp)(k); });
        ui::connect(events, &ComboBoxEvents::click, this, [this, click] { (this->*click)(); });
    };
    wire(Combo1, &Graph_Window::Combo1_GotFocus, &Graph_Window::Combo1_LostFocus, &Graph_Window::Combo1_KeyDown,
         &Graph_Window::Combo1_KeyUp, &Graph_Window::Combo1_Click);
    wire(Combo2, &Graph_Window::Combo2_GotFocus, &Graph_Window::Combo2_LostFocus, &Graph_Window::Combo2_KeyDown,
         &Graph_Window::Combo2_KeyUp, &Graph_Window::Combo2_Click);
    ui::connect(Frequency_Combo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Frequency_Combo_Click();
    });
    Frequency_Combo->installEventFilter(this);
    Frequency_Text->installEventFilter(this);
    ui::connect(AfterHours_Check, &QCheckBox::toggled, this, [this] {
        if (Frequency_Combo->currentIndex() >= 0)
            Frequency_Change(0, false);
    });
    ui::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

Graph_Window::~Graph_Window()
{
    // A window released without its unload (a chart whose opening failed) lets go of its
    // registrations all the same.
    if (!UnloadingFlag)
        unlinkAndDropSources();
    pesgraph1 = nullptr;
    // A closed chart leaves no crash-recovery copy behind.
    err::ignoreErrors([this] { KillAutoSavedFile(); });
}

QWidget* Graph_Window::frameWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void Graph_Window::setFrameState(Qt::WindowState state)
{
    // Setting the state it has already would put back the frame's earlier normal geometry.
    QWidget* frame = frameWindow();
    const Qt::WindowStates now = frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
    if (now != Qt::WindowStates(state))
        frame->setWindowState((frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | state);
}

bool Graph_Window::isMinimizedWindow()
{
    return frameWindow()->windowState() & Qt::WindowMinimized;
}

bool Graph_Window::isMaximizedWindow()
{
    return frameWindow()->windowState() & Qt::WindowMaximized;
}

void Graph_Window::showEvent(QShowEvent* e)
{
    ui::Guarded<QWidget>::showEvent(e);
    // The load runs when the window is first shown, before its caller goes on (the caller may
    // place or minimise the window next); a close asked for meanwhile is refused.
    loadWindow();
}

void Graph_Window::loadWindow()
{
    if (loadStarted_)
        return;
    loadStarted_ = true;
    FormLoadingFlag = true;
    Form_Load();
}

QString Graph_Window::defaultGraphName()
{
    const QString stem = FileModule::GetCategoryText(Category, false, true);
    return chartload::defaultChartName(stem, [](const QString& name) {
        for (QWidget* w : QApplication::allWidgets())
            if ((w->isWindow() || dynamic_cast<Graph_Window*>(w)) && w->windowTitle() == name)
                return true;
        return false;
    });
}

void Graph_Window::loadFrequencyBox()
{
    const auto& q = QORTEX1::globals();
    const QSignalBlocker block(Frequency_Combo);
    Frequency_Combo->clear();
    for (const chartload::FrequencyEntry& entry :
         chartload::frequencyEntries(q.AllowTickbyTick, q.RealTimeServer, q.RealTimeServerName, MaxDataFrequency))
        Frequency_Combo->addItem(entry.text, entry.code);
    Frequency_Combo->setCurrentIndex(-1);
}

void Graph_Window::setupGrids()
{
    for (QTableWidget* g : {SnapShotSpread, HistoricalSpread, PortfolioSpread}) {
        g->setFrameShape(QFrame::NoFrame);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setRowCount(std::max(g->rowCount(), 2));
    }
    SnapShotSpread->setColumnCount(2);
    SnapShotSpread->setItem(0, 1, new QTableWidgetItem(QStringLiteral(" ")));
    PortfolioSpread->setColumnCount(std::max(PortfolioSpread->columnCount(), 1));
    PortfolioSpread->setItem(0, 0, new QTableWidgetItem(QStringLiteral(" ")));
    PortfolioSpread->setItem(1, 0, new QTableWidgetItem(QString()));
}

void Graph_Window::placeWindow()
{
    QWidget* frame = frameWindow();
    if (InitialHeight != 0) {
        const QRect saved = ui::rectFromTwips(InitialLeft, InitialTop, InitialWidth, InitialHeight);
        const Qt::WindowState state = InitialWindowState == 1   ? Qt::WindowMinimized
                                      : InitialWindowState == 2 ? Qt::WindowMaximized
                                                                : Qt::WindowNoState;
        setFrameState(Qt::WindowNoState);
        frame->setGeometry(saved);
        setFrameState(state);
        err::ignoreErrors([&] { frame->show(); });
        // The MDI area places a window it shows for the first time once the show is through:
        // the saved place is put back after that.
        if (frame != this)
            ui::post(this, [this, saved, state] {
                QWidget* f = frameWindow();
                if (state == Qt::WindowNoState && f->geometry() != saved)
                    f->setGeometry(saved);
            });
        chartFrame().setCurrentWorkspaceChangesMade(true);
    } else {
        err::ignoreErrors([&] { frame->show(); });
        chartFrame().GraphArrange();
    }
}

void Graph_Window::focusGraphControl()
{
    if (!isMinimizedWindow() && GraphFlag && Pego1->isEnabled() && Pego1->isVisible())
        err::ignoreErrors([&] { Pego1->setFocus(Qt::OtherFocusReason); });
}

void Graph_Window::Form_Load()
{
    CORV_PROC("Graph_Window", "Form_Load");
    auto& q = QORTEX1::globals();
    FormLoadingFlag = true;
    GraphLoaded = true;

    // 2. The first chart window opens maximised, every further one in normal state.
    bool another = false;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* g = dynamic_cast<Graph_Window*>(w);
        if (g && g != this && qobject_cast<QMdiSubWindow*>(g->parentWidget()) && g->uniqueid != uniqueid) {
            another = true;
            break;
        }
    }
    setFrameState(another ? Qt::WindowNoState : Qt::WindowMaximized);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frameWindow())) {
        sub->installEventFilter(this);
        ui::connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
            if ((now & Qt::WindowActive) && !(old & Qt::WindowActive))
                Form_Activate();
            else if (!(now & Qt::WindowActive) && (old & Qt::WindowActive))
                Form_Deactivate();
        });
    }

    // 3.-10. Graph control, grids and the frequency selector.
    pesgraph1 = Pego1;
    zzz_Graph_Initialize();
    setupGrids();
    Frequency_Combo->setVisible(true);
    MaxDataFrequency = chartload::effectiveMaxDataFrequency(MaxDataFrequency, frequency);
    FrequencyTextFlag = true;
    Frequency_Text->hide();
    loadFrequencyBox();
    AfterHours_Check->setChecked(AfterHoursFlag != 0);
    const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(frequency);
    const int match = Frequency_Combo->findData(int(base));
    if (match >= 0) {
        Frequency_Text->setText(chartload::barSizeText(QORTEX1::FrequencyNew_GetBarSize(frequency)));
        Frequency_Combo->setCurrentIndex(match);
    }

    // 11.-13. Name, registration, selector bar, caption.
    if (GraphName.isEmpty()) {
        GraphName = defaultGraphName();
        if (!chartOpening().TemplateApplicationFlag)
            for (int32_t i = 1; i <= Files.count(); ++i)
                chartsources::addGraphLink(Files.item(i), realTimeLink_);
    }
    if (Files.count() > 0)
        zzz_combosetup(false);
    setWindowTitle(GraphName);
    if (frameWindow() != this)
        frameWindow()->setWindowTitle(GraphName);

    // 15.-18. Tooltip font, real-time server, first full refresh.
    ToolTip->setFont(ToolTipLabel->font());
    if (!q.RTLinkLoaded)
        chartFrame().RealTimeServer_Load();
    if (q.RealTimeServer == 2 || q.RealTimeServer == 6 || q.RealTimeServer == 7)
        LoadAllChartPagesFlag = true;
    zzz_Graph_Update(true, false, true, true, QString());
    LoadAllChartPagesFlag = false;

    // 19.-27. Frame offsets, placement, focus.
    FrameHeightOffset = float(ui::pixelsToTwipsY(height() - Panel->height()));
    FrameWidthOffset = float(ui::pixelsToTwipsX(width() - Panel->width()));
    Pego1->setVisible(false);
    placeWindow();
    Combo1->repaint();
    Combo2->repaint();
    repaint();
    if (!chartOpening().TemplateApplicationFlag)
        Pego1->setVisible(true);
    focusGraphControl();
    chartFrame().menu_update();
    err::ignoreErrors([&] { frameWindow()->show(); });
    repaint();
    // 28.-30. Orders, alerts, custom indicators and the retrain check.
    zzz_Process_Orders(false, 0);
    zzz_Process_Alerts(false);
    QORTEX1::ResolveCustomIndicators(true);
    if (q.StockSplitRetrainFlag || q.TradePositionRetrainFlag || q.LessDataRetrainFlag || q.CheckSumRetrainFlag) {
        zzz_retrain_rebacktest(true, false, QString(), 3, true);
        q.StockSplitRetrainFlag = q.TradePositionRetrainFlag = q.LessDataRetrainFlag = q.CheckSumRetrainFlag = false;
        if (ChangesMade && RetrainRebacktestDoneFlag)
            zzz_Graph_Update(true, false, true, true, QString());
    }
    chartFrame().setCurrentWorkspaceChangesMade(true);
    FormLoadingFlag = false;
    Panel_Resize();
}

void Graph_Window::Form_Activate()
{
    CORV_PROC("Graph_Window", "Form_Activate");
    if (!isVisible())
        return;
    const bool active = chartFrame().activeChart() == this;
    if (QORTEX1::globals().Cursor_Mode == 2) {
        SetPEactions(QStringLiteral("Form_Activate"), 3, 0, 0);
        if (active)
            Set_Cursor();
    }
    if (active)
        focusGraphControl();
    chartFrame().menu_update();
}

void Graph_Window::Form_Deactivate()
{
    CORV_PROC("Graph_Window", "Form_Deactivate");
    const int16_t mode = QORTEX1::globals().Cursor_Mode;
    if (mode == 1)
        UnselectAll(true);
    if (mode == 2) {
        Pego1->setCursorMode(0);
        SetPEactions(QStringLiteral("Form_Deactivate"), 3, 0, 0);
    }
    repaint();
}

void Graph_Window::focusInEvent(QFocusEvent* e)
{
    ui::Guarded<QWidget>::focusInEvent(e);
    QORTEX1::DoEventsLog(QStringLiteral("Graph Form_GotFocus"));
}

void Graph_Window::mousePressEvent(QMouseEvent* e)
{
    ui::Guarded<QWidget>::mousePressEvent(e);
    QORTEX1::DoEventsLog(QStringLiteral("Graph Form_MouseDown"));
}

void Graph_Window::mouseReleaseEvent(QMouseEvent* e)
{
    ui::Guarded<QWidget>::mouseReleaseEvent(e);
    QORTEX1::DoEventsLog(QStringLiteral("Graph Form_Click"));
}

bool Graph_Window::eventFilter(QObject* watched, QEvent* e)
{
    // Key preview: Ctrl+Alt+E anywhere in the window raises a bug report.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_E && mods == (Qt::ControlModifier | Qt::AltModifier)) {
            err::guard([] {
                CORV_PROC("Graph_Window", "Form_KeyDown");
                err::raise(18, QStringLiteral("User generated Bug Report"));
            });
            return true;
        }
    }
    if (watched != this && watched == frameWindow() &&
        (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::WindowStateChange)) {
        err::guard([this] { Form_Resize(); });
    } else if (watched == Panel || watched == GraphPanel) {
        if (e->type() == QEvent::MouseButtonRelease)
            err::guard([this] { panelClicked(); });
        if (watched == Panel && e->type() == QEvent::Resize)
            err::guard([this] { Panel_Resize(); });
    } else if (watched == ToolTipLabel && e->type() == QEvent::MouseMove) {
        err::guard([this] { ToolTipLabel_MouseMove(); });
    } else if (watched == Frequency_Combo && e->type() == QEvent::FocusIn) {
        FrequencyComboFocusFlag = true;
        FrequencyTextLeftFlag = false;
    } else if (watched == Frequency_Text) {
        if (e->type() == QEvent::FocusIn)
            ui::post(Frequency_Text, [this] { Frequency_Text->selectAll(); });
        else if (e->type() == QEvent::FocusOut)
            err::guard([this] { Frequency_Text_LostFocus(); });
        else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                err::guard([this] { Frequency_Change(0, false); });
                return true;
            }
        }
    }
    return ui::Guarded<QWidget>::eventFilter(watched, e);
}

void Graph_Window::Command1_Click()
{
    CORV_PROC("Graph_Window", "Command1_Click");
    Command1->setEnabled(false);
    const QString file = platform::Folders::AppPath() + QStringLiteral("/nasdaq100 rank.csv");
    for (int32_t i = 1; i <= Files.count() && i <= DataClusters.count(); ++i)
        DataClusters.item(i)->Export(file, frequency, QStringLiteral(","), rt::Variant::fromString(QString()),
                                     chartsources::symbolOf(Files.item(i)), int16_t(i > 1 ? -1 : 0), 0);
    Command1->setEnabled(true);
}

} // namespace corv
