// A series' work through the chart pages' data clusters: the references it shows, removing its
// inputs, renaming the node output behind it, copying it into another chart.

#include "ChartTestSupport.h"

#include "chart/AlertFormRenames.h"
#include "core/helpers/Globals.h"

#include <QObject>

using namespace corv;
using namespace corv::test;

namespace {

class FakeAlertForm : public QObject, public AlertFormRenames {
public:
    void Rename_Alerts(const QString& n, int32_t chartId, int32_t alertId) override
    {
        calls << QString("Rename_Alerts %1 %2 %3").arg(n).arg(chartId).arg(alertId);
    }
    void Rename_OrderStrategy(const QString& n, int32_t chartId, int32_t id) override
    {
        calls << QString("Rename_OrderStrategy %1 %2 %3").arg(n).arg(chartId).arg(id);
    }
    QStringList calls;
};

class LinksTest : public ChartTest {
protected:
    LinksTest()
    {
        prices->fill({{1, 2}, {3, 4}, {0, 1}, {1, 2}});
        strategy->fill(std::vector<std::vector<float>>(22, std::vector<float>{0, 1}));
        for (int p = 0; p < 3; ++p) {
            auto page = addPage();
            priceCols = inputs(page, prices, 1, 4);
            strategyCols = inputs(page, strategy, 1, 22);
        }
        refreshPages();
        chart.uniqueid = 77;
    }
    std::shared_ptr<PriceNode> prices =
        std::make_shared<PriceNode>(ObjType::kDataFile, "IBM", QStringList{"Close", "High", "Low", "Open"});
    std::shared_ptr<StrategyNode> strategy = std::make_shared<StrategyNode>("Trend");
    QStringList priceCols, strategyCols;
};

} // namespace

TEST_F(LinksTest, ReferencesAndRemovalFollowTheColumnList)
{
    struct Row {
        const char* name;
        QStringList names;
        bool strategy;
        size_t count;
    };
    const Row rows[] = {
        {"line", {"C"}, false, 1},
        {"HLC", {"C", "H", "L"}, false, 3},
        {"OHLC", {"C", "H", "L", "O"}, false, 4},
        {"strategy", QStringList(22, "n"), true, 22},
    };
    int32_t pageNumber = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList u = (row.strategy ? strategyCols : priceCols).mid(0, int(row.names.size()));
        GraphSeriesObject s;
        s.Setup(&chart, 1, 1, 0, row.names, u);
        // Each row on a page that still holds its inputs.
        const auto& page = chart.DataClusters.item(pageNumber++ % 3 + 1);
        const auto refs = s.GetOutObjsFromDataCluster(page);
        ASSERT_EQ(refs.size(), row.count);
        for (size_t i = 0; i < refs.size(); ++i)
            EXPECT_EQ(refs[i], page->InputSource(rt::Variant::fromString(u[int(i)])));
        const int16_t before = page->NumberInputs();
        s.removefromdatacluster(page);
        EXPECT_EQ(page->NumberInputs(), before - int16_t(row.count));
        EXPECT_EQ(page->GetInputPosition(u[0]), 0);
    }
}

TEST_F(LinksTest, RenameReachesTheNodeOutputOnEveryPageAndTheAlertsWindow)
{
    FakeAlertForm alerts;
    Qortex2::globals().Alertform = &alerts;
    auto alert = std::make_shared<PriceNode>(ObjType::kAlert, "Alarm", QStringList{"Signal"});
    alert->fill({{0, 1}});
    auto prediction = std::make_shared<PriceNode>(ObjType::kPrediction, "Guess", QStringList{"Out"});
    prediction->fill({{0, 1}});
    QString alertCol, predictionCol;
    for (int32_t j = 1; j <= chart.DataClusters.count(); ++j) {
        alertCol = input(chart.DataClusters.item(j), alert, 1);
        predictionCol = input(chart.DataClusters.item(j), prediction, 1);
    }
    struct Row {
        const char* name;
        QString unique;
        bool loaded;
        QStringList windowCalls;
        QString nodeName;
    };
    const Row rows[] = {
        {"alert, window loaded", alertCol, true,
         QStringList(3, QString("Rename_Alerts Bell 77 %1").arg(alert->uniqueid)), "Bell"},
        {"alert, window not loaded", alertCol, false, {}, "Bell"},
        {"prediction", predictionCol, true,
         QStringList(3, QString("Rename_OrderStrategy Bell 77 %1").arg(prediction->uniqueid)), "Guess"},
        {"strategy", strategyCols[0], true,
         QStringList(3, QString("Rename_OrderStrategy Bell 77 %1").arg(strategy->uniqueid)), "Trend"},
        {"data source", priceCols[1], true, {}, "IBM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alerts.calls.clear();
        QORTEX1::globals().AlertFormLoaded = row.loaded;
        GraphSeriesObject s;
        s.Setup(&chart, 1, 10, 0, {"x"}, {row.unique});
        const auto ref = chart.data->InputSource(rt::Variant::fromString(row.unique));
        const auto passes = ObjectModule::globals().PropagateNameChangeIdCount;
        s.Rename("Bell", 5);
        EXPECT_EQ(s.LineName, "Bell");
        EXPECT_EQ(ObjectModule::globals().PropagateNameChangeIdCount, passes + 3);
        EXPECT_EQ(alerts.calls, row.windowCalls);
        EXPECT_EQ(ref->Source->name, row.nodeName);
        // The main column's reference takes the new name; the series' name fields follow later.
        EXPECT_EQ(ref->ColumnName, "Bell");
        EXPECT_EQ(s.name, "x");
    }
    Qortex2::globals().Alertform = nullptr;
    QORTEX1::globals().AlertFormLoaded = false;
}

TEST_F(LinksTest, CopyToHandsTheDestinationCopiesOfTheReferences)
{
    GraphSeriesObject s;
    s.Setup(&chart, 1, 1, 0x445566, {"C", "H", "L"}, priceCols.mid(0, 3));
    s.UpperLowerRangeColors = true;
    s.UpperRangeValue = 70;
    s.LowerRangevalue = 30;
    s.UpperLowerGradientBars = 9;
    RecordingChart dest;
    const int32_t graphCount = prices->Graph_Count;
    s.CopyTo(dest, 1.5f, 0);
    EXPECT_EQ(dest.members, QStringList({QString("Add 0 1 %1 1.5").arg(0x445566)}));
    ASSERT_EQ(dest.added.size(), 3u);
    for (int32_t j = 1; j <= 3; ++j) {
        const auto& entry = dest.added[size_t(j - 1)];
        ASSERT_EQ(entry.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto original = chart.DataClusters.item(j)->InputSource(rt::Variant::fromString(priceCols[int(i)]));
            EXPECT_NE(entry[i], original);
            EXPECT_EQ(entry[i]->Source, original->Source);
            EXPECT_EQ(entry[i]->col, original->col);
            EXPECT_EQ(entry[i]->dependency_flag, 0);
        }
    }
    EXPECT_EQ(prices->Graph_Count, graphCount + 9);
    EXPECT_TRUE(dest.addedColouring.UpperLowerRangeColors);
    EXPECT_EQ(dest.addedColouring.UpperRangeValue, 70);
    EXPECT_EQ(dest.addedColouring.UpperLowerGradientBars, 9);

    // A strategy series copies its extra columns with its open column; a line only its main column.
    GraphSeriesObject t;
    t.Setup(&chart, 1, 10, 0, strategyCols, strategyCols);
    t.CopyTo(dest, 0, 0);
    EXPECT_EQ(dest.added[0].size(), 22u);
    GraphSeriesObject l;
    l.Setup(&chart, 1, 10, 0, {"C"}, {priceCols[0]});
    l.CopyTo(dest, 0, 0);
    EXPECT_EQ(dest.added[2].size(), 1u);
}
