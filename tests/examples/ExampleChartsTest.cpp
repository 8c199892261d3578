// The example charts as the build delivers them in the program folder, opened through the
// program's own open path in a chart window: no message, the pages and series each example was
// made with, values in every series of every page, the sample libraries' true range equal to the
// one worked out from the prices, and a picture of Example 1 as it first shows.

#include "TestSupport.h"

#include "chart/GraphSeriesObject.h"
#include "chart/Graph_Window.h"
#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/rt/Missing.h"
#include "core/settings/MainSettings.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/DataSourceRecreate.h"
#include "data/FileModule.h"
#include "data/InstType.h"
#include "dialogs/HelpMod.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorObject.h"
#include "model/ColumnObject.h"
#include "model/datacluster.h"
#include "programs/examplecharts/ExampleCharts.h"
#include "trading/TradeObject.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <set>

using namespace corv;

namespace {

const QString kProgramFolder = QStringLiteral(CORV_PROGRAM_DIR);

// Copies a file or a folder tree.
bool copyTree(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isFile())
        return QFile::copy(from, to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// What each built example holds: its pages' tickers and its series, top subgraph first.
struct Expected {
    int number;
    QStringList tickers;
    QStringList series; // the names shown, sorted
    int subgraphs;
};
const Expected kExpected[] = {
    {1,
     {"ZALD"},
     {"BBHigh(Close,20,2)", "BBLow(Close,20,2)", "Close", "EMA(Close,100)", "RSI(Close,14)", "SMA(Close,20)",
      "SMA(Close,50)", "Volume"},
     3},
    {3,
     {"ZBRW", "ZCAL", "ZDUN", "ZEVR"},
     {"Close", "True Range (Sampleind1, value form)", "True Range (Sampleind2, array form)", "Volume"},
     4},
    {4,
     {"ZGLN"},
     {"Average Spread %", "Close", "EMA(RSI(Close,14),9)", "RSI(Close,14)", "SMA(Close,20)", "SMA(Close,50)",
      "Typical Price", "Uptrend AND RSI above 50", "Volume"},
     5},
};

class ExampleChartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The delivered files in a program folder of the test's own, so that opening charts
        // changes nothing in the build's program folder.
        for (const char* part : {"charts", "data", "indlst.bin", "indgrp.bin", "Sampleind1.so", "Sampleind2.so"})
            ASSERT_TRUE(copyTree(kProgramFolder + "/" + part, app + "/" + part)) << part;
        // What the program's start-up sets up before it opens a chart.
        ObjectModule::RegisterDataSourceRecreation();
        ObjectModule::makeFileHooks().IsExampleChart = HelpMod::IsExampleChart;
        ObjectModule::RegisterIndicatorClass();
        ObjectModule::RegisterTradeClass();
        InstType::installCacheRelease();
        auto& s = QORTEX1::startupGlobals();
        s.AppPath = app;
        s.MSGBOXTITLE = QStringLiteral("Corvane Trader");
        s.ini_read_flag = QORTEX1::INI_Read();
        QORTEX1::Load_Ind_Info();
        FileModule::SetDefaultFiles();
        area.resize(1280, 800);
        area.show();
    }
    void TearDown() override
    {
        QORTEX1::globals().CloseAllFlag = true;
        for (QMdiSubWindow* s : area.subWindowList())
            if (auto* c = dynamic_cast<Graph_Window*>(s->widget()))
                c->ChangesMade = false;
        area.closeAllSubWindows();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a chart file as the main window does: a new chart window of the main window's size
    // for new charts, the chart read into it and shown; null when it did not open.
    Graph_Window* open(const QString& file)
    {
        auto* g = new Graph_Window;
        QMdiSubWindow* sub = area.addSubWindow(g);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(640, 420);
        if (!g->FileOpen(file, QString(), true, true)) {
            delete sub;
            return nullptr;
        }
        sub->show();
        return g;
    }

    // The values of a series' main column on the page shown.
    static std::vector<float> values(Graph_Window& g, const GraphSeriesObject& s)
    {
        const auto& page = static_cast<GraphSeriesHost&>(g).data;
        const auto column = page->InputColumn(rt::Variant::fromString(s.uniquename));
        if (!column)
            return {};
        const auto v = column->values();
        return {v.begin(), v.end()};
    }
    static std::vector<float> values(Graph_Window& g, const QString& name)
    {
        const auto& page = static_cast<GraphSeriesHost&>(g).data;
        const auto column = page->InputColumn(rt::Variant::fromString(name));
        if (!column)
            return {};
        const auto v = column->values();
        return {v.begin(), v.end()};
    }
    static int valueCount(const std::vector<float>& v)
    {
        return int(std::count_if(v.begin(), v.end(), [](float x) { return !isMissing(x); }));
    }
    static void showPage(Graph_Window& g, int page)
    {
        g.Combo1->setCurrentIndex(page - 1);
        emit g.Combo1->activated(page - 1);
    }

    ScopedAppContext ctx{ScopedAppContext::WithTempFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    const QString app = platform::Folders::AppPath();
    QMdiArea area;
};

TEST_F(ExampleChartsTest, EveryBuiltExampleIsDeliveredUnderItsTableName)
{
    for (int n : examplecharts::builtExamples()) {
        const QString file = examplecharts::chartPath(kProgramFolder, n);
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        EXPECT_GT(HelpMod::IsExampleChart(file), 0) << file.toStdString();
    }
    EXPECT_EQ(examplecharts::builtExamples().size() + examplecharts::waitingExamples().size(), 25u);
    EXPECT_EQ(QDir(kProgramFolder + "/charts").entryList({"*.cht"}, QDir::Files).size(),
              qsizetype(examplecharts::builtExamples().size()));
}

TEST_F(ExampleChartsTest, EachExampleOpensWithItsPagesAndValuesInEverySeries)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.number);
        const QString file = examplecharts::chartPath(app, e.number);
        Graph_Window* g = open(file);
        ASSERT_NE(g, nullptr);
        CORV_WAIT_FOR(g->GraphLoaded, 30000);
        EXPECT_TRUE(boxes->prompts().isEmpty()) << boxes->prompts().join("\n").toStdString();
        EXPECT_EQ(g->GraphFileName, file);
        ChartDocument& doc = *g;
        ASSERT_EQ(doc.Files.count(), e.tickers.size());
        QStringList names;
        for (const auto& s : doc.series)
            names << s->LineName;
        names.sort();
        EXPECT_EQ(names, e.series);
        EXPECT_EQ(doc.NumberSubGraphs, e.subgraphs);
        EXPECT_EQ(doc.GraphSubgraphs.count(), e.subgraphs);
        for (int p = 1; p <= doc.Files.count(); ++p) {
            SCOPED_TRACE(p);
            if (p > 1)
                showPage(*g, p);
            CORV_WAIT_FOR(doc.datanumber == p && g->GraphLoaded, 30000);
            EXPECT_EQ(g->Combo1->currentText(), e.tickers[p - 1]);
            for (const auto& s : doc.series) {
                const auto v = values(*g, *s);
                // The last two years and the half year before them, as daily bars.
                EXPECT_GT(v.size(), 600u) << s->uniquename.toStdString();
                EXPECT_GT(valueCount(v), 400) << s->uniquename.toStdString();
            }
        }
        EXPECT_TRUE(boxes->prompts().isEmpty()) << boxes->prompts().join("\n").toStdString();
        g->ChangesMade = false; // showing the other pages is no change to keep
        area.closeAllSubWindows();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Both sample libraries, called through the user-library bridge on every page of Example 3, give
// the true range worked out from that page's prices.
TEST_F(ExampleChartsTest, TrueRangeOfBothSampleLibrariesMatchesTheOneWorkedOutByHand)
{
    Graph_Window* g = open(examplecharts::chartPath(app, 3));
    ASSERT_NE(g, nullptr);
    CORV_WAIT_FOR(g->GraphLoaded, 30000);
    ChartDocument& doc = *g;
    for (int p = 1; p <= doc.Files.count(); ++p) {
        SCOPED_TRACE(p);
        if (p > 1)
            showPage(*g, p);
        CORV_WAIT_FOR(doc.datanumber == p && g->GraphLoaded, 30000);
        std::vector<std::vector<float>> ranges;
        for (const auto& s : doc.series)
            if (s->LineName.startsWith("True Range"))
                ranges.push_back(values(*g, *s));
        ASSERT_EQ(ranges.size(), 2u);
        const auto high = values(*g, "High");
        const auto low = values(*g, "Low");
        const auto close = values(*g, "Close");
        ASSERT_EQ(high.size(), close.size());
        ASSERT_EQ(low.size(), close.size());
        for (const auto& range : ranges) {
            ASSERT_EQ(range.size(), close.size());
            EXPECT_TRUE(isMissing(range[0]));
            int compared = 0;
            for (size_t r = 1; r < close.size(); ++r) {
                const double a = std::fabs(double(high[r]) - low[r]);
                const double b = std::fabs(double(high[r]) - close[r - 1]);
                const double c = std::fabs(double(close[r - 1]) - low[r]);
                const float want = float(std::max({a, b, c}));
                ASSERT_NEAR(range[r], want, 1e-4 * std::max(1.0f, want)) << "row " << r;
                ++compared;
            }
            EXPECT_GT(compared, 600);
        }
    }
    EXPECT_TRUE(boxes->prompts().isEmpty()) << boxes->prompts().join("\n").toStdString();
}

// Example 1 as the first start shows it, saved as a picture into the build folder (and the other
// examples beside it).
TEST_F(ExampleChartsTest, PictureOfExampleOne)
{
    for (int n : examplecharts::builtExamples()) {
        SCOPED_TRACE(n);
        Graph_Window* g = open(examplecharts::chartPath(app, n));
        ASSERT_NE(g, nullptr);
        CORV_WAIT_FOR(g->GraphLoaded, 30000);
        QCoreApplication::processEvents();
        const QPixmap picture = g->parentWidget()->grab();
        const QString file = QStringLiteral(CORV_BUILD_DIR "/example%1.png").arg(n);
        QFile::remove(file);
        ASSERT_TRUE(picture.save(file, "PNG"));
        // A chart was drawn: the picture is far from one colour.
        const QImage image = picture.toImage();
        ASSERT_FALSE(image.isNull());
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20u);
        EXPECT_TRUE(boxes->prompts().isEmpty()) << boxes->prompts().join("\n").toStdString();
        g->ChangesMade = false;
        area.closeAllSubWindows();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
