#pragma once
// A chart document for headless tests of the content rules: chart pages over small data-source
// nodes, nodes that answer the walks the rules start (family-tree search, name refresh, file
// collection), and a record of the window's steps the rules call.

#include "ChartTestSupport.h"

#include "chart/ChartAlertForm.h"
#include "chart/ChartDocument.h"
#include "chart/GraphUserAnnotation.h"
#include "core/helpers/Globals.h"
#include "model/RetrainParts.h"
#include "model/TradingNodeParts.h"

#include <QObject>

namespace corv::test {

// Answers the walks a chart's content rules start; data sources and indicators pass the family
// search to their cluster, predictions and strategies answer for themselves first.
template <class Base>
class Walking : public Base {
public:
    using Base::Base;
    int32_t OBJ_FamilyTreeSearch(int32_t mode, int32_t target, int32_t id, const rt::Variant& alias) override
    {
        if (id == lastSearch_)
            return 0;
        lastSearch_ = id;
        const int16_t t = this->Object_Type;
        if ((t == ObjType::kPrediction || t == ObjType::kTradingStrategy) && mode == 1 && this->uniqueid == target)
            return -1;
        return this->cluster()->OBJ_FamilyTreeSearch(mode, target, id, alias);
    }
    void OBJ_RefreshNames(int32_t) override {}
    void OBJ_FileCollect(int32_t) override {}
    void OBJ_FileCollect(int32_t, int16_t) override {}
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override {}
    int16_t OBJ_TimeZoneChange(double, int32_t) override
    {
        ++timeZoneCalls;
        return timeShift;
    }
    int16_t timeShift = 0;
    int32_t timeZoneCalls = 0;

private:
    int32_t lastSearch_ = 0;
};

// A data source, indicator, prediction or alert with named outputs.
class TestNode : public Walking<Fed<PlainNode>> {
public:
    TestNode(int16_t type, const QString& nodeName, const QStringList& outputs)
        : Walking<Fed<PlainNode>>(type, nodeName, outputs)
    {
    }
    // Output k of this node as an input of `consumer` (counted as its dependency).
    void feeds(TestNode& consumer, int out)
    {
        auto ref = std::make_shared<OutputObject>();
        ref->Setup(shared(), dc->OutputColumn(rt::Variant::fromLong(out)), dc->IndexColumn(), int16_t(0), int16_t(-1));
        consumer.dc->AddInput(ref, {}, 0, 0);
    }
    std::shared_ptr<Node> shared() { return self.lock(); }
    std::weak_ptr<Node> self;
};

// A prediction with simulated trading settings.
class TestPrediction : public TestNode, public PredictionTradingParts {
public:
    TestPrediction(const QString& nodeName, int outputs) : TestNode(ObjType::kPrediction, nodeName, names(outputs)) {}
    int16_t profitflag() const override { return profit; }
    bool BuyLongFlag() const override { return buyLong; }
    bool SellShortFlag() const override { return sellShort; }
    int16_t PriceIndex() const override { return 0; }
    int16_t HighPriceIndex() const override { return 0; }
    int16_t LowPriceIndex() const override { return 0; }
    int16_t OpenPriceIndex() const override { return 0; }
    int16_t profit = 0;
    bool buyLong = true;
    bool sellShort = true;

private:
    static QStringList names(int n)
    {
        QStringList out;
        for (int k = 1; k <= n; ++k)
            out << QString("P%1").arg(k);
        return out;
    }
};

class TestStrategy : public Walking<StrategyNode> {
public:
    explicit TestStrategy(const QString& n) : Walking<StrategyNode>(n) {}
};

template <class T, class... A>
std::shared_ptr<T> makeNode(A&&... a)
{
    auto n = std::make_shared<T>(std::forward<A>(a)...);
    if constexpr (std::is_base_of_v<TestNode, T>)
        n->self = n;
    return n;
}

// Output k of a node as a reference (general name when it follows the page's instrument).
inline std::shared_ptr<OutputObject> refTo(const std::shared_ptr<Node>& n, int k, int16_t general = 0,
                                           int16_t dep = -1)
{
    auto r = std::make_shared<OutputObject>();
    r->Setup(n, n->data()->OutputColumn(rt::Variant::fromLong(k)), n->data()->IndexColumn(), general, dep);
    return r;
}

// The retrain state of a prediction or strategy as a test sets it.
class RetrainState : public RetrainParts {
public:
    bool retrainRebacktestFlag() const override { return flag; }
    void setRetrainRebacktestFlag(bool value) override { flag = value; }
    bool trainedState() const override { return trainedFlag; }
    void setTrainedState(bool value) override { trainedFlag = value; }
    bool optimizeAcrossChartPages() const override { return false; }
    bool optimised() const override { return optimisedFlag; }
    bool flag = false;
    bool trainedFlag = true;
    bool optimisedFlag = false;
};

// The alerts and orders window as the chart reaches it: records the calls.
class RecordingAlertForm : public QObject, public ChartAlertForm {
public:
    void Add_ActiveStrategy(const QString& c, const QString& s, const QString& t, bool a, int32_t cid,
                            int32_t sid) override
    {
        calls << QString("Add_ActiveStrategy %1 %2 %3 %4 %5 %6").arg(c, s, t).arg(a).arg(cid).arg(sid);
    }
    void Remove_Orders(int32_t c, int32_t s) override { calls << QString("Remove_Orders %1 %2").arg(c).arg(s); }
    void Remove_ActiveStrategy(int32_t c, int32_t s) override
    {
        calls << QString("Remove_ActiveStrategy %1 %2").arg(c).arg(s);
    }
    void Remove_Alerts(double d, const QString& t, int32_t c, int32_t a) override
    {
        calls << QString("Remove_Alerts %1 '%2' %3 %4").arg(d).arg(t).arg(c).arg(a);
    }
    void ReColor_Alerts(int32_t n, int32_t c, int32_t a) override
    {
        calls << QString("ReColor_Alerts %1 %2 %3").arg(n).arg(c).arg(a);
    }
    void ReColor_OrderStrategy(int32_t n, int32_t c, int32_t s) override
    {
        calls << QString("ReColor_OrderStrategy %1 %2 %3").arg(n).arg(c).arg(s);
    }
    void TimeZoneChange(int32_t c, double d) override { calls << QString("TimeZoneChange %1 %2").arg(c).arg(d); }
    QStringList calls;
};

// The document with the window's steps recorded.
class RecordingDocument : public ChartDocument {
public:
    void zzz_Graph_Update(bool a, bool b, bool c, bool d, const QString&) override
    {
        steps << QString("zzz_Graph_Update %1 %2 %3 %4").arg(a ? -1 : 0).arg(b ? -1 : 0).arg(c ? -1 : 0).arg(d ? -1 : 0);
    }
    void AutoSave() override { steps << "AutoSave"; }
    void menu_update() override { steps << "menu_update"; }
    void zzz_Update_DataView_Colors(const QString& u) override { steps << "zzz_Update_DataView_Colors " + u; }
    void SetPEactions(const QString& p, int16_t action, int32_t, int32_t) override
    {
        steps << QString("SetPEactions %1 %2").arg(p).arg(action);
    }
    void GetActiveSharesAndOrderFlag(int32_t id, int32_t& shares, int16_t& orders) override
    {
        shares = openShares.value(id, 0);
        orders = 0;
    }
    QString InputBox(const QString& label, const QString&, const QString& initial, int16_t) override
    {
        boxes << label + " [" + initial + "]";
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    std::vector<ChartDocument*> otherCharts() override { return others; }

    // Page operations: the data source of an instrument number, the window's steps, the wizards.
    std::shared_ptr<Node> pageDataSource(int32_t inst) override { return sources(inst); }
    void zzz_combosetup(bool refresh) override { steps << QString("zzz_combosetup %1").arg(refresh ? -1 : 0); }
    void Panel_Resize() override { steps << "Panel_Resize"; }
    bool zzz_Graph_UpdateData(bool force, const QString&, const QString&, bool recalc) override
    {
        steps << QString("zzz_Graph_UpdateData %1 %2").arg(force ? -1 : 0).arg(recalc ? -1 : 0);
        return false;
    }
    void statusCaption(const QString& text) override { steps << "caption " + text; }
    void repaintWindow() override { steps << "repaint"; }
    bool runRetrainWizard(int16_t kind, const std::vector<std::shared_ptr<Node>>& copies,
                          const std::vector<bool>& result2, const QString& name) override
    {
        QString pages;
        for (size_t p = 0; p < copies.size(); ++p)
            pages += QString(" %1:%2").arg(copies[p]->name).arg(result2[p] ? "work" : "keep");
        steps << QString("wizard %1 %2%3").arg(kind).arg(name, pages);
        return wizardAnswers.isEmpty() || wizardAnswers.takeFirst();
    }
    std::function<std::shared_ptr<Node>(int32_t)> sources;
    QList<bool> wizardAnswers;

    QStringList steps;
    QStringList boxes;
    QStringList answers;
    QHash<int32_t, int32_t> openShares;
    std::vector<ChartDocument*> others;
};

// A fresh program state and a document whose pages are data sources with the given outputs.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() : boxes(ui::ScriptedMessageBox::install())
    {
        doc.frequency = 6.0;
        doc.price_color = 0x00FF00;
        doc.volume_color = 0x0000C0;
        doc.axes_color = 0xE6E6E6;
        doc.uniqueid = 77;
        doc.GraphName = "Chart";
        doc.pesgraph1 = &fake;
    }

    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    FakeGraphControl fake{QSize(800, 500)};
    RecordingDocument doc;
    std::vector<std::shared_ptr<TestNode>> files;

    // Data sources with rows of every output, one per page, set up as a new chart.
    void newChart(int pages, const QStringList& outputs = {"Open", "High", "Low", "Close", "Volume"}, int rows = 5)
    {
        std::vector<std::shared_ptr<Node>> nodes;
        for (int p = 1; p <= pages; ++p) {
            auto f = makeNode<TestNode>(ObjType::kDataFile, QString("T%1").arg(p), outputs);
            f->fill(std::vector<std::vector<float>>(size_t(outputs.size()), std::vector<float>(size_t(rows), 10.0f * p)));
            files.push_back(f);
            nodes.push_back(f);
        }
        doc.SetupPages(nodes);
        doc.datanumber = 1;
        doc.steps.clear();
    }
    // The outputs of a node per page (one node per page) as Add takes them.
    static SeriesOutputs outputsOf(const std::vector<std::shared_ptr<TestNode>>& nodes, std::vector<int> outs, int16_t dep = 0)
    {
        SeriesOutputs o;
        for (const auto& n : nodes) {
            std::vector<std::shared_ptr<OutputObject>> e;
            for (int k : outs) {
                auto ref = std::make_shared<OutputObject>();
                ref->Setup(n->shared(), n->dc->OutputColumn(rt::Variant::fromLong(k)), n->dc->IndexColumn(), int16_t(0),
                           dep);
                e.push_back(ref);
            }
            o.push_back(e);
        }
        return o;
    }
    // Adds the node (one per page) as a series in a new subgraph at the bottom.
    void addNode(const std::vector<std::shared_ptr<TestNode>>& nodes, std::vector<int> outs = {1}, int16_t style = 4)
    {
        ChartAddArgs a;
        a.style = style;
        a.color = 0xFF;
        a.SkipAutoSave = true;
        doc.Add(outputsOf(nodes, outs), a);
    }
    QStringList inputNames(int page = 1) const
    {
        QStringList out;
        const auto& dc = doc.DataClusters.item(page);
        for (int16_t i = 1; i <= dc->NumberInputs(); ++i)
            out << dc->InputUniqueName(i);
        return out;
    }
    QStringList seriesNames() const
    {
        QStringList out;
        for (const auto& s : doc.series)
            out << QString("%1@%2").arg(s->uniquename).arg(s->Subgraph);
        return out;
    }
    static std::vector<int16_t> values(const rt::KeyedList<int16_t>& list)
    {
        std::vector<int16_t> out;
        for (int16_t v : list)
            out.push_back(v);
        return out;
    }
    QStringList prompts() const { return boxes->prompts(); }
};

} // namespace corv::test
