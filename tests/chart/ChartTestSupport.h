#pragma once
// A chart for headless tests of the series, subgraph and zoom objects: the chart state and the
// recording fake of the graph control, chart pages whose data clusters take their inputs from
// small price and strategy nodes, and a record of the chart members the objects called.

#include "chart/GraphSeriesHost.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "controls/FakeGraphControl.h"
#include "core/AppContext.h"
#include "core/rt/Missing.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

#include "../support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corv::test {

constexpr float M = kMissingFloat;

// Answers "changed" to the first refresh of each pass.
template <class Base>
class Fed : public Base {
public:
    using Base::Base;
    int16_t Refresh(int32_t, int32_t, int32_t refreshid, int16_t, const rt::Variant&, double, double) override
    {
        const bool again = refreshid == lastId_;
        lastId_ = refreshid;
        return again ? 0 : -1;
    }
    // Rows of every output column: dates 1..n (days), values by column.
    void fill(const std::vector<std::vector<float>>& columns)
    {
        auto dc = this->cluster();
        const int32_t n = columns.empty() ? 0 : int32_t(columns.front().size());
        dc->setNumberRows(n);
        auto dates = dc->IndexColumn()->values();
        for (int32_t r = 0; r < n; ++r)
            dates[size_t(r)] = 40000 + r;
        for (size_t j = 0; j < columns.size(); ++j) {
            auto v = dc->OutputColumn(rt::Variant::fromLong(int32_t(j + 1)))->values();
            std::copy(columns[j].begin(), columns[j].end(), v.begin());
        }
    }

private:
    int32_t lastId_ = 0;
};

// A node with named outputs in its own data cluster (prices, an indicator, an alert ...).
class PlainNode : public Node {
public:
    PlainNode(int16_t type, const QString& nodeName, const QStringList& outputs) : dc(std::make_shared<datacluster>())
    {
        Object_Type = type;
        name = nodeName;
        dc->Setup(0, 6.0, 0);
        for (const QString& o : outputs)
            dc->AddOutput(o);
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    int16_t NetTrained() const override { return trained; }
    int32_t RealLookForward() const override { return 0; }
    void OBJ_PropagateNameChange(const QString& NewName, const QString&, int32_t, int32_t) override
    {
        propagated << NewName;
    }
    std::shared_ptr<datacluster> dc;
    int16_t trained = -1;
    QStringList propagated;
};
using PriceNode = Fed<PlainNode>;

class StrategyNode : public Fed<TradeObject> {
public:
    explicit StrategyNode(const QString& strategyName) { Setup(strategyName); }
    void OBJ_PropagateNameChange(const QString& NewName, const QString&, int32_t, int32_t) override
    {
        propagated << NewName;
    }
    QStringList propagated;
};

// The chart: records the chart members the objects call, with their arguments.
class RecordingChart : public GraphSeriesHost {
public:
    QStringList members;

    void zzz_SetPointColors(int16_t s, int16_t t, int32_t c, int32_t a, int32_t b) override
    {
        members << QString("zzz_SetPointColors %1 %2 %3 %4 %5").arg(s).arg(t).arg(c).arg(a).arg(b);
    }
    void zzz_SetLastPointColor(int16_t s, int16_t t, int32_t n, int32_t c) override
    {
        members << QString("zzz_SetLastPointColor %1 %2 %3 %4").arg(s).arg(t).arg(n).arg(c);
    }
    void GraphSeries_RefreshDynamicPointColors(int16_t s, int16_t t, const QString& u) override
    {
        members << QString("GraphSeries_RefreshDynamicPointColors %1 %2 %3").arg(s).arg(t).arg(u);
    }
    void GraphSeries_Prediction_Annotate(const QString& u, int16_t g, int16_t s, int32_t c1, int32_t c2, int32_t c3,
                                         GraphSeriesObject&, int16_t clipped) override
    {
        members << QString("GraphSeries_Prediction_Annotate %1 %2 %3 %4 %5 %6 %7")
                       .arg(u).arg(g).arg(s).arg(c1).arg(c2).arg(c3).arg(clipped);
    }
    void GraphSeries_Prediction_Annotate_AppendRefresh(int16_t s, int32_t points) override
    {
        members << QString("GraphSeries_Prediction_Annotate_AppendRefresh %1 %2").arg(s).arg(points);
    }
    void GraphSeries_IntegratedTrading_Annotate(const std::shared_ptr<Node>& n, int16_t s, int16_t t) override
    {
        members << QString("GraphSeries_IntegratedTrading_Annotate %1 %2 %3").arg(n ? n->name : "none").arg(s).arg(t);
    }
    bool zzz_Update_Graph_LastPrice_NewTickFill(const QString& u, bool redraw) override
    {
        members << QString("zzz_Update_Graph_LastPrice_NewTickFill %1 %2").arg(u).arg(redraw);
        return false;
    }
    void Add(const SeriesOutputs& outobjs, int16_t formatflag, int16_t style, int32_t color, float subgraph, int16_t,
             int16_t, const SeriesColouring& c) override
    {
        added = outobjs;
        addedColouring = c;
        members << QString("Add %1 %2 %3 %4").arg(formatflag).arg(style).arg(color).arg(subgraph);
    }
    SeriesOutputs added;
    SeriesColouring addedColouring;
};

// A fresh program state, a chart with one page and the recording fake as its control.
class ChartTest : public ::testing::Test {
protected:
    ChartTest() : boxes(ui::ScriptedMessageBox::install()) { chart.pesgraph1 = &fake; }

    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    FakeGraphControl fake{QSize(800, 500)};
    RecordingChart chart;

    // Back to a chart without series, pages or graph annotations.
    void clearChart()
    {
        chart.series.clear();
        chart.DataClusters.clear();
        chart.data.reset();
        chart.NumberGraphAnnotations = 0;
        chart.NumberGraphAnnotationsPreSelect = -1;
    }
    // A new chart page; the first is the page shown.
    std::shared_ptr<datacluster> addPage()
    {
        auto dc = std::make_shared<datacluster>();
        dc->Setup(-1, 6.0, 0);  // the union of the inputs' dates
        chart.DataClusters.add(dc);
        if (!chart.data)
            chart.data = dc;
        return dc;
    }
    // Adds output `out` of the node as an input of the page; the input's unique name.
    static QString input(const std::shared_ptr<datacluster>& page, const std::shared_ptr<Node>& node, int out)
    {
        auto ref = std::make_shared<OutputObject>();
        auto src = node->cluster();
        ref->Setup(node, src->OutputColumn(rt::Variant::fromLong(out)), src->IndexColumn(), int16_t(0), int16_t(0));
        return page->AddInput(ref, {}, 0, 0);
    }
    // Inputs for outputs first..last of the node, in order.
    static QStringList inputs(const std::shared_ptr<datacluster>& page, const std::shared_ptr<Node>& node, int first,
                              int last)
    {
        QStringList out;
        for (int i = first; i <= last; ++i)
            out << input(page, node, i);
        return out;
    }
    // Aligns every page's inputs on their dates.
    void refreshPages()
    {
        const int32_t id = ObjectModule::NewRefreshId();
        for (int32_t j = 1; j <= chart.DataClusters.count(); ++j)
            chart.DataClusters.item(j)->Refresh(0, 0, id, -1, 0, {}, -1, -1, 0);
    }
    // A series set up in subgraph `slot` (slots are made as needed) and added to the chart.
    std::shared_ptr<GraphSeriesObject> addSeries(int16_t slot, int16_t style, int32_t color, const QStringList& names,
                                                 const QStringList& uniques)
    {
        while (chart.GraphSubgraphs.count() < slot)
            chart.GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        auto s = std::make_shared<GraphSeriesObject>();
        s->Setup(&chart, slot, style, color, names, uniques);
        chart.series.add(s, s->uniquename);
        return s;
    }
    // The chart's series set-up as the chart runs it before drawing: line types, visible
    // subgraphs, axes and subsets; the control gets the subsets and the page's rows as points.
    void placeSeries()
    {
        chart.subtitlecount = 0;
        for (int32_t i = 1; i <= chart.series.count(); ++i) {
            auto& s = *chart.series.item(i);
            s.PESubgraph = -1;
            s.pesubset = -1;
            s.RefreshLineType();
        }
        int16_t visible = 0, subsets = 0, rank = 0;
        for (int32_t slot = 1; slot <= chart.GraphSubgraphs.count(); ++slot) {
            auto& sub = *chart.GraphSubgraphs.item(slot);
            sub.Visible = false;
            for (int32_t i = 1; i <= chart.series.count(); ++i) {
                auto& s = *chart.series.item(i);
                if (s.Subgraph != slot)
                    continue;
                s.Rank = ++rank;
                if (s.IsVisible() != -1)
                    continue;
                if (!sub.Visible) {
                    sub.Visible = true;
                    ++visible;
                }
                s.PESubgraph = visible;
                s.pesubset = subsets;
                subsets = int16_t(subsets + s.gridcount());
            }
        }
        chart.NumberVisibleSubGraphs = visible;
        fake.setSubsets(std::max<int>(1, subsets));
        fake.setPoints(std::max<int32_t>(1, chart.data->NumberRows()));
    }
    // The Y values of annotations first..last (1-based elements) of the control.
    std::vector<double> annotationY(int first, int last) const
    {
        std::vector<double> out;
        for (int i = first; i <= last; ++i)
            out.push_back(fake.GraphAnnotationY(i));
        return out;
    }
    QStringList prompts() const { return boxes->prompts(); }
};

} // namespace corv::test

namespace corv::test {

// A chart page showing a trading strategy as one series: the strategy's 22 output columns start
// all missing; set values in `outputs` (output k at index k - 1), then build().
class StrategyChartTest : public ChartTest {
protected:
    explicit StrategyChartTest(int rows = 40) : outputs(22, std::vector<float>(size_t(rows), M)) { page = addPage(); }

    // Output k of the strategy at row r (1-based).
    float& at(int k, int r) { return outputs[size_t(k - 1)][size_t(r - 1)]; }
    // Extra column k (the strategy's output k + 4) at row r.
    float& extra(int k, int r) { return at(k + 4, r); }
    // Main, high, low and open of every row.
    void bars(float close, float high, float low, float open)
    {
        for (size_t r = 0; r < outputs[0].size(); ++r) {
            outputs[0][r] = close;
            outputs[1][r] = high;
            outputs[2][r] = low;
            outputs[3][r] = open;
        }
    }
    // The strategy series with the given number of extra columns, placed and drawn.
    std::shared_ptr<GraphSeriesObject> build(int extraColumns = 18)
    {
        strategy->fill(outputs);
        uniques = inputs(page, strategy, 1, 4 + extraColumns);
        refreshPages();
        series = addSeries(1, 1, 0x00FF00, uniques, uniques);
        placeSeries();
        series->RefreshData();
        return series;
    }

    std::vector<std::vector<float>> outputs;
    std::shared_ptr<StrategyNode> strategy = std::make_shared<StrategyNode>("S");
    std::shared_ptr<datacluster> page;
    QStringList uniques;
    std::shared_ptr<GraphSeriesObject> series;
};

} // namespace corv::test
