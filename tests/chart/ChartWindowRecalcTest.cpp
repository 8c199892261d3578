// The chart window's own members over the recalculation, layout and point-colour rules: its
// state reaches them and their results come back to it.

#include "ChartTestSupport.h"

#include "chart/Graph_Window.h"
#include "data/FileObject.h"

using namespace corv;
using namespace corv::test;

TEST(ChartWindowRecalc, WindowStateReachesTheRules)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    Graph_Window w;
    FakeGraphControl fake;
    w.pesgraph1 = &fake;
    auto prices = std::make_shared<PriceNode>(ObjType::kDataFile, "X", QStringList{"Close"});
    prices->fill({std::vector<float>(12, 5.0f)});
    for (const char* symbol : {"AAA", "BBB"}) {
        auto page = std::make_shared<datacluster>();
        page->Setup(-1, 6.0, 0);
        auto ref = std::make_shared<OutputObject>();
        ref->Setup(prices, prices->dc->OutputColumn(rt::Variant::fromLong(1)), prices->dc->IndexColumn(), int16_t(0),
                   int16_t(0));
        page->AddInput(ref, "Close", 0, 0);
        w.DataClusters.add(page);
        auto file = std::make_shared<FileObject>();
        file->Symbol = symbol;
        w.Files.add(file);
    }
    w.GraphSeriesHost::data = w.DataClusters.item(2);
    w.datanumber = 2;
    w.file_pnt = w.Files.item(2);
    w.LastDateLoadedFlag = true;
    w.LastDateLoaded = 40005;

    EXPECT_TRUE(w.zzz_Graph_UpdateData(false, {}, {}, false));
    EXPECT_EQ(w.ActualfirstDateLoaded, 0);
    EXPECT_EQ(w.ActuallastDateLoaded, 40005);
    EXPECT_EQ(w.DataClusters.item(1)->NumberRows(), 0);
    EXPECT_EQ(w.DataClusters.item(2)->NumberRows(), 12);

    // An alert keeps every page computed.
    w.AlertCount = 1;
    EXPECT_TRUE(w.zzz_Graph_UpdateData(false, {}, {}, false));
    EXPECT_EQ(w.DataClusters.item(1)->NumberRows(), 12);

    // Point colours of a candlestick group: the body in the window's background colour.
    fake.setSubsets(4);
    fake.setPoints(6);
    w.background_color = 0x123456;
    w.zzz_SetPointColors(0, 3, 0x00FF00, 0, 0);
    EXPECT_EQ(w.zzz_getPointColors(2, 5), 0x123456);
    EXPECT_EQ(w.zzz_getPointColors(3, 5), 0x00FF00);
    w.zzz_SetLastPointColor(0, 3, 1, 255);
    EXPECT_EQ(w.zzz_getPointColors(1, 5), 255);
    EXPECT_EQ(w.zzz_getPointColors(1, 4), 0x00FF00);

    // Bar width and gap threshold by the window's frequency.
    w.frequency = 5;
    w.zzz_graph_initialize_gapthreshold();
    EXPECT_EQ(fake.LineGapThreshold(), 10);
}
