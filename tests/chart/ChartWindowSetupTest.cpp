// A new chart window made from instruments of the instrument catalogue: one page per instrument
// with its price and volume series, the settings a new chart takes, and the window's caption.

#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/Graph_Window.h"
#include "model/Node.h"
#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/settings/DirectoryList.h"
#include "core/ui/MessageBox.h"
#include "data/FileModule.h"
#include "data/InstType.h"
#include "data/TqrSeriesFile.h"
#include "model/datacluster.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corv;

namespace {

class WindowSetupTest : public ::testing::Test {
protected:
    WindowSetupTest() : boxes(ui::ScriptedMessageBox::install())
    {
        auto& q = QORTEX1::globals();
        q.DefaultForeColor = 0xE6E6E6;
        q.DefaultBackColor = 0;
        q.DefaultPriceColor = 0x00FF00;
        q.DefaultVolumeColor = 0x0000C0;
        q.DefaultXaxisGridFlag = true;
        const QString dir = ctx.root() + "/data";
        QDir().mkpath(dir);
        auto& d = FileModule::directoryGlobals();
        d.DirPath.add(dir + "/");
        d.DirCategory.add(2);
        d.DirFileType.add(4);
        const std::vector<double> dates = {45000, 45001, 45002};
        const std::vector<float> v = {1, 2, 3};
        for (const char* ticker : {"ZALD", "ZBRE"}) {
            EXPECT_TRUE(data::TqrSeriesFile::writeFile(dir + "/" + ticker + ".Daily.tqr", ticker, ticker,
                                                       {"Date", "Open", "High", "Low", "Close", "Volume"}, 0, dates,
                                                       {v, v, v, v, v}));
            instruments.push_back(
                InstType::zzz_getinfopackage(QString(ticker) + ".Daily", ticker, "", 1, 0, 6.0, 2, false));
        }
    }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    std::vector<int32_t> instruments;
};

TEST_F(WindowSetupTest, OnePagePerInstrumentWithPriceAndVolumeSeries)
{
    Graph_Window window;
    ASSERT_EQ(window.Setup(instruments, 6.0, 0), 1);
    ChartDocument& w = window; // QWidget has a `data` of its own
    EXPECT_EQ(w.Files.count(), 2);
    EXPECT_EQ(w.DataClusters.count(), 2);
    EXPECT_EQ(w.datanumber, 1);
    EXPECT_EQ(w.data, w.DataClusters.item(1));
    for (int p = 1; p <= 2; ++p) {
        const auto& dc = w.DataClusters.item(p);
        QStringList inputs;
        for (int16_t i = 1; i <= dc->NumberInputs(); ++i)
            inputs << dc->InputUniqueName(i);
        EXPECT_EQ(inputs, (QStringList{"Close", "High", "Low", "Open", "Volume"}));
    }
    ASSERT_EQ(w.series.count(), 2);
    EXPECT_EQ(w.series.item(1)->DesiredLineType, 2);
    EXPECT_EQ(w.series.item(1)->LineColor, 0x00FF00);
    EXPECT_EQ(w.series.item(2)->DesiredLineType, 6);
    EXPECT_EQ(w.series.item(2)->Subgraph, 2);
    EXPECT_EQ(w.NumberSubGraphs, 2);
    EXPECT_EQ(w.axes_color, 0xE6E6E6);
    EXPECT_TRUE(w.xaxisgridflag);
    EXPECT_FALSE(w.yaxisgridflag);
    EXPECT_EQ(w.FirstDateLoadedFlag, 0);
    EXPECT_EQ(w.GraphKind, 1);
    EXPECT_EQ(w.ChartMinFrequency, 6.0);
    EXPECT_TRUE(w.ChangesMade);
    EXPECT_EQ(window.windowTitle(), "ZALD, ZBRE");
    EXPECT_EQ(QORTEX1::globals().CurrentChart, nullptr);
    // The catalogue offers both instruments' prices page by page.
    w.GDCTradingAction = 1;
    const DataCollection d = w.GetDataCollection(-1);
    EXPECT_EQ(d.datanames.first(), "Candlestick");
    EXPECT_EQ(d.dataoutobjs.front().size(), 2u);
}

TEST_F(WindowSetupTest, LegacyFrequencyAndFirstDate)
{
    Graph_Window w;
    ASSERT_EQ(w.Setup({instruments[0]}, 9, 45001.0f), 1);
    EXPECT_EQ(w.frequency, QORTEX1::FrequencyNew_ConvertOldFrequency(9));
    EXPECT_NE(w.frequency, 9.0);
    EXPECT_EQ(w.FirstDateLoaded, 45001.0);
    EXPECT_EQ(w.FirstDateLoadedFlag, -1);
}

// A series of the shown page depends on a ticker when it comes from that instrument's data source.
TEST_F(WindowSetupTest, ImportDependencyFollowsTheInputsDataSource)
{
    // The catalogue's ticker index, as the start-up builds it.
    InstType::releaseCollections();
    InstType::AddInst("ZALD", instruments[0]);
    InstType::AddInst("ZBRE", instruments[1]);
    Graph_Window w;
    ASSERT_EQ(w.Setup(instruments, 6.0, 0), 1);
    ASSERT_EQ(w.datanumber, 1);
    auto& page = static_cast<GraphSeriesHost&>(w).data;
    ASSERT_TRUE(page);
    ASSERT_GE(page->NumberInputs(), 1);
    const QString input = page->InputName(1);
    EXPECT_TRUE(w.OmegaImportDependency(input, "ZALD"));
    EXPECT_TRUE(w.OmegaImportDependency(input.toLower(), "zald")); // names and tickers without case
    EXPECT_FALSE(w.OmegaImportDependency(input, "ZBRE"));           // another instrument's page
    EXPECT_FALSE(w.OmegaImportDependency(input, "NOSUCH"));         // not in the catalogue
    EXPECT_FALSE(w.OmegaImportDependency("No such series", "ZALD"));
}

// The parameter map of a trading node marks the chart through the window's property while it
// picks an input; the catalogue reads the mark as its GDCTradingAction.
TEST_F(WindowSetupTest, TradingActionPropertyIsTheCataloguesFlag)
{
    Graph_Window w;
    w.setProperty("GDCTradingAction", true);
    EXPECT_EQ(w.GDCTradingAction, -1);
    w.setProperty("GDCTradingAction", false);
    EXPECT_EQ(w.GDCTradingAction, 0);
}

} // namespace
