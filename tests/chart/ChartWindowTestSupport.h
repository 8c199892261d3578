#pragma once
// Headless tests of the chart window shell: a chart window inside an MDI area with the chart's
// pages on recording instruments, the calls it makes into the chart's other members and into
// the main window recorded, and a scripted message box.

#include "ChartTestSupport.h"

#include "chart/ChartFrame.h"
#include "chart/ChartOpenState.h"
#include "chart/SplitStrip.h"
#include "chart/Graph_Window.h"
#include "controls/GraphControl.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/startup/StartupState.h"
#include "core/ui/FormTimer.h"
#include "data/InstrumentObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

namespace corv {

// Reaches the window's private state for assertions.
class GraphWindowTestAccess {
public:
    explicit GraphWindowTestAccess(Graph_Window& w) : w(w) {}
    Graph_Window& w;
    rt::Collection& recent() { return w.RecentChartPages; }
    std::vector<int16_t>& entries1() { return w.Combo1PageEntry; }
    std::vector<int16_t>& entries2() { return w.Combo2PageEntry; }
    bool& loading() { return w.FormLoadingFlag; }
    double& maxDataFrequency() { return w.MaxDataFrequency; }
    float& snapShotFraction() { return w.SnapShotFraction; }
    float& historicalFraction() { return w.HistoricalFraction; }
    float& portfolioFraction() { return w.PortfolioFraction; }
    bool helpers() const { return w.Combo1Object && w.Combo2Object; }
    void combosetup(bool refresh) { w.zzz_combosetup(refresh); }
    bool unloading() const { return w.UnloadingFlag; }
    bool& retrainDone() { return w.RetrainRebacktestDoneFlag; }
    QObject* link() const { return w.realTimeLink_; }
    // Raised: showing the window runs no load (a test that drives the set-up itself).
    bool& loadStarted() { return w.loadStarted_; }
};

namespace test {

// A chart page's instrument: symbol, name, data file types; counts its chart registrations.
class TestInstrument : public InstrumentObject {
public:
    TestInstrument(const QString& symbol, const QString& instrumentName, std::vector<int> types = {1})
        : types_(std::move(types))
    {
        Symbol = symbol;
        name = instrumentName;
    }
    int32_t GetNumberFiles() override { return int32_t(types_.size()); }
    QString GetFileType(int32_t i) override { return QString::number(types_.at(size_t(i - 1))); }
    int32_t GetRealTimeFileObjUniqueId() override { return 0; }
    rt::Variant GetRealTimeFileObjRTPriceIndex(const QString&) override { return rt::Variant::fromInteger(0); }
    void ReSetRealTimeFileObj_DontReadMeEverFlag() override {}
    void AddGraphLink(QObject* graph) override { ++links[graph]; }
    void RemoveGraphLink(QObject* graph) override
    {
        if (--links[graph] <= 0)
            links.erase(graph);
    }
    void SetupAdd(const std::shared_ptr<Node>&) override {}
    bool savedDataValues() const override { return false; }

    std::map<QObject*, int> links;

private:
    std::vector<int> types_;
};

// A node whose memory-release passes are counted (a page's input source).
class ReleasingNode : public PlainNode {
public:
    using PlainNode::PlainNode;
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override { ++releases; }
    int releases = 0;
};

// The chart window with the calls into other members of the chart recorded.
class TestChart : public Graph_Window {
public:
    QStringList calls;
    int32_t saveAnswer = 0; // what the save-changes prompt answers (0: nothing asked)
    bool optimise = false;  // nodes behind series have optimisation settings
    // Rebuilds the pages as the property array would: the pages of `rebuild` are added back.
    std::function<void(TestChart&)> rebuild;

    void zzz_Graph_Update(bool a, bool b, bool c, bool d, const QString& e) override
    {
        calls << QString("zzz_Graph_Update %1 %2 %3 %4 '%5'").arg(a).arg(b).arg(c).arg(d).arg(e);
    }
    // The chart's saved form stands in as its frequency and after-hours setting (the test charts'
    // nodes have no saved forms; the chart's own array is tested with the chart files).
    void Getpropertyarray(rt::VArray& props) override
    {
        calls << "Getpropertyarray";
        props = rt::VArray::propertyArray(2);
        props.set(1, rt::Variant::fromDouble(frequency));
        props.set(2, rt::Variant::fromBoolean(AfterHoursFlag != 0));
    }
    void Setpropertyarray(const rt::VArray& props) override
    {
        const auto& q = QORTEX1::globals();
        calls << QString("Setpropertyarray %1 %2 %3")
                     .arg(q.NewIndicatorfrequency)
                     .arg(q.NewIndicatorAfterHoursFlag)
                     .arg(ObjectModule::globals().FileMapMsgNoCancelButtonFlag);
        const ChartOpen::Globals& open = ChartOpen::globals();
        if (open.LoadFrequencyOverride != 0) {
            frequency = open.LoadFrequencyOverride;
            AfterHoursFlag = open.LoadAfterHoursOverride ? -1 : 0;
        } else if (props.ubound() >= 2) {
            frequency = props.item(1).toDouble();
            AfterHoursFlag = props.item(2).toBool() ? -1 : 0;
        }
        if (rebuild)
            rebuild(*this);
    }
    int32_t SaveChangesPrompt(int32_t btns, bool ws) override
    {
        calls << QString("SaveChangesPrompt %1 %2").arg(btns).arg(ws);
        return saveAnswer;
    }
    void KillAutoSavedFile(const QString&) override { calls << "KillAutoSavedFile"; }
    void GetDataCollection_Init() override
    {
        calls << "GetDataCollection_Init";
        Graph_Window::GetDataCollection_Init();
    }
    void zzz_Process_Orders(bool a, int32_t b) override { calls << QString("zzz_Process_Orders %1 %2").arg(a).arg(b); }
    void zzz_Process_Alerts(bool a) override { calls << QString("zzz_Process_Alerts %1").arg(a); }
    bool zzz_retrain_rebacktest(bool, bool, const QString&, int16_t, bool) override
    {
        calls << "zzz_retrain_rebacktest";
        return false;
    }
    void UnselectAll(bool r) override { calls << QString("UnselectAll %1").arg(r); }
    bool optimisationSettings(const Node&) override { return optimise; }
};

// The main window as the chart sees it, recording.
class RecordingFrame : public ChartFrame {
public:
    QStringList calls;
    bool workspaceAnswer = true;
    bool positions = false;
    bool alertMenu = false;
    // Runs for Save Chart As (the dialog): may clear the chart's ChangesMade.
    std::function<void()> saveAs;
    Graph_Window* active = nullptr;

    void menu_update() override { calls << "menu_update"; }
    void GraphArrange() override { calls << "GraphArrange"; }
    void ShowTrackingForm() override { calls << "ShowTrackingForm"; }
    void Tutorial_Update() override { calls << "Tutorial_Update"; }
    void RealTimeServer_Load() override { calls << "RealTimeServer_Load"; }
    void Chart_SelectionMode_MenuItem_Click() override { calls << "Chart_SelectionMode_MenuItem_Click"; }
    void Help_InteractiveTutor_Click() override { calls << "Help_InteractiveTutor_Click"; }
    bool WorkSpaceSaveCheck() override
    {
        calls << "WorkSpaceSaveCheck";
        return workspaceAnswer;
    }
    void File_SaveAs_Click() override
    {
        calls << "File_SaveAs_Click";
        if (saveAs)
            saveAs();
    }
    bool alertWindowMenuChecked() override { return alertMenu; }
    void showAlertWindow() override { calls << "showAlertWindow"; }
    void setCurrentWorkspaceChangesMade(bool on) override { calls << QString("CurrentWorkspaceChangesMade %1").arg(on); }
    Graph_Window* activeChart() override { return active; }
    void hideStatusCaption() override { calls << "hideStatusCaption"; }
    void clearStatusPanels() override { calls << "clearStatusPanels"; }
    void Remove_Orders(int32_t c, int32_t s) override { calls << QString("Remove_Orders %1 %2").arg(c).arg(s); }
    void Remove_ActiveStrategy(int32_t c, int32_t s) override
    {
        calls << QString("Remove_ActiveStrategy %1 %2").arg(c).arg(s);
    }
    void Remove_Alerts(double d, const QString& t, int32_t c, int32_t a) override
    {
        calls << QString("Remove_Alerts %1 '%2' %3 %4").arg(d).arg(t).arg(c).arg(a);
    }
    void Clear_Graph_Orders(int32_t c) override { calls << QString("Clear_Graph_Orders %1").arg(c); }
    bool activeTradingPositions(Graph_Window&) override { return positions; }
};

// Adds an output of a node as an input of a page (the chart objects' tests' helper).
struct PageInputs : ChartTest {
    using ChartTest::input;
};

// One page of a test chart.
struct PageSpec {
    QString symbol, name;
    std::vector<int> fileTypes{1};
};

// A fresh program state, an MDI area (the main window's) and charts made in it.
class ChartWindowTest : public ::testing::Test {
protected:
    ChartWindowTest() : boxes(ui::ScriptedMessageBox::install()), frame(std::make_shared<RecordingFrame>())
    {
        setChartFrame(frame);
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        QORTEX1::globals().AllowTickbyTick = true;
        QORTEX1::globals().RTLinkLoaded = true;
        area.resize(1200, 800);
        area.show();
        QApplication::setActiveWindow(&area);
    }
    ~ChartWindowTest() override
    {
        // Charts still open are closed without questions.
        QORTEX1::globals().CloseAllFlag = true;
        for (QMdiSubWindow* s : area.subWindowList())
            if (auto* c = dynamic_cast<TestChart*>(s->widget()))
                c->ChangesMade = false;
        area.closeAllSubWindows();
        QCoreApplication::processEvents();
    }

    // A chart with the pages (first page shown), filled as its creator fills it, not yet shown.
    TestChart* makeChart(const std::vector<PageSpec>& pages, double freq = 6)
    {
        auto* c = new TestChart;
        c->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(c);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(900, 600);
        c->frequency = freq;
        c->Category = 2; // stock
        for (const PageSpec& p : pages)
            addPage(*c, p);
        if (!pages.empty()) {
            c->GraphSeriesHost::data = c->DataClusters.item(1);
            c->datanumber = 1;
            c->file_pnt = c->Files.item(1);
        }
        return c;
    }
    static std::shared_ptr<TestInstrument> addPage(Graph_Window& c, const PageSpec& p)
    {
        auto inst = std::make_shared<TestInstrument>(p.symbol, p.name, p.fileTypes);
        auto dc = std::make_shared<datacluster>();
        dc->Setup(-1, 6.0, 0);
        c.Files.add(inst);
        c.DataClusters.add(dc);
        return inst;
    }
    // Shows the chart (runs its load).
    TestChart* openChart(const std::vector<PageSpec>& pages, double freq = 6)
    {
        TestChart* c = makeChart(pages, freq);
        show(c);
        return c;
    }
    // Shows a chart made by makeChart; its load runs from the event loop.
    static void show(Graph_Window* c)
    {
        c->parentWidget()->show();
        c->show();
        QCoreApplication::processEvents();
    }
    static TestInstrument& instrument(Graph_Window& c, int page)
    {
        return static_cast<TestInstrument&>(*c.Files.item(page));
    }
    // A key pressed and released in a widget.
    static void key(QWidget* w, Qt::Key k, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &release);
    }
    // Types text into an editable box, key by key.
    static void type(QComboBox* box, const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(box, ch.toLatin1());
    }
    // Closes the chart as the user closes its window; true when it closed.
    bool closeChart(Graph_Window* c)
    {
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(c->parentWidget());
        sub->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return sub.isNull();
    }

    ScopedAppContext ctx{ScopedAppContext::WithTempFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    std::shared_ptr<RecordingFrame> frame;
    QMdiArea area;
};

} // namespace test
} // namespace corv
