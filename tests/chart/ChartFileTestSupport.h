#pragma once
// Shared set-up of the chart document tests: a fresh program state with temporary folders, a
// scripted message box and error dialog, a recording main-window host, data sources that a
// rebuild finds again by their symbol, and a chart whose object graph (pages with data sources
// and trading strategies, series, zoom entries, subgraphs and a drawing) covers every kind of
// value a chart file carries.

#include "chart/ChartFrame.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphUserAnnotation.h"
#include "chart/GraphZoomObject.h"
#include "chart/Graph_Window.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/rt/VArray.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/FileObject.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"
#include "TestSupport.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace corv::test {

// The main window's side as the chart sees it, recorded.
class RecordingHost : public ChartFrame {
public:
    QStringList calls;
    bool alertsChecked = false;
    // What the Save As dialog answers, and the arguments it was given.
    QString saveAsAnswer;
    bool saveAsDataChoice = false;
    QStringList saveAsArgs;

    void showStatusCaption(const QString& text) override { calls << "ShowCaption " + text; }
    void hideStatusCaption() override { calls << "HideCaption"; }
    void menu_update() override { calls << "menu_update"; }
    void Refresh() override { calls << "Refresh"; }
    void Tutorial_Update() override { calls << "Tutorial_Update"; }
    void ShowTrackingForm() override { calls << "ShowTrackingForm"; }
    void setCurrentWorkspaceChangesMade(bool on) override
    {
        if (on)
            calls << "CurrentWorkspaceChangesMade";
    }
    bool alertWindowMenuChecked() override { return alertsChecked; }
    void Tools_Program_Options_Click() override { calls << "Tools_Program_Options"; }
    bool tradeStation5 = false;
    bool TradeStation5() override { return tradeStation5; }
    void Insert_Prediction_MenuItem_Click(Graph_Window&) override { calls << "Insert_Prediction"; }
    void Insert_TradingSignal_MenuItem_Click(Graph_Window&) override { calls << "Insert_TradingSignal"; }
    QString FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter, int16_t filterindex,
                          const QString& initdir, QWidget*, int32_t HelpTopic, bool& SaveDataInChart,
                          bool ShowDataSavedFlag) override
    {
        QString shownFilter = filter;
        shownFilter.replace(QChar(0), QLatin1Char('|'));
        saveAsArgs = {FileName, defaultExt, shownFilter, QString::number(filterindex), initdir,
                      QString::number(HelpTopic), ShowDataSavedFlag ? "offered" : "not offered"};
        SaveDataInChart = saveAsDataChoice;
        return saveAsAnswer;
    }
};

class ChartDocumentTest : public ::testing::Test {
protected:
    ChartDocumentTest()
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        host = std::make_shared<RecordingHost>();
        setChartFrame(host);
        box = ui::ScriptedMessageBox::install();
        errors = err::ScriptedErrorDialog::install();
        QDir().mkpath(platform::Folders::AppPath() + "/charts");
        // A saved data source is found again by its symbol (element 4), as the instrument
        // catalogue finds a chart's instruments.
        ObjectModule::ObjectClass files;
        files.recreate = [this](const rt::Variant& saved, bool) -> std::shared_ptr<Node> {
            openingFileSeen.push_back(ObjectModule::globals().OpeningFile);
            const auto it = sources.find(saved.array().get(4).toString());
            return it == sources.end() ? nullptr : it->second;
        };
        ObjectModule::RegisterObjectClass(ObjType::kDataFile, files);
        ObjectModule::RegisterTradeClass();
    }
    ~ChartDocumentTest() override
    {
        ObjectModule::UnregisterObjectClass(ObjType::kDataFile);
        ObjectModule::UnregisterObjectClass(ObjType::kTradingStrategy);
    }

    // A page's data source stands for the page's merged instrument, which the chart's walks reach
    // (a bare data file answers none of them): one holding no real-time file collects nothing.
    struct PageSource : FileObject {
        using FileObject::OBJ_FileCollect;
        void OBJ_FileCollect(int32_t) override {}
    };

    // A daily data source of the symbol with date, open, high, low, close and volume columns.
    std::shared_ptr<FileObject> source(const QString& symbol)
    {
        auto f = std::make_shared<PageSource>();
        f->Symbol = symbol;
        f->name = symbol + " Inc";
        f->setFrequency(6);
        f->setupCluster();
        int16_t bits = 125;
        f->zzz_processcolumnbits(bits);
        sources[symbol] = f;
        return f;
    }

    // A reference onto output `out` of a node's cluster.
    static std::shared_ptr<OutputObject> refTo(const std::shared_ptr<Node>& node, int32_t out)
    {
        auto r = std::make_shared<OutputObject>();
        const auto dc = node->data();
        r->Setup(node, dc->OutputColumn(rt::Variant::fromLong(out)), dc->IndexColumn(), int16_t(0), int16_t(0));
        return r;
    }

    // A chart page: the symbol's close and a trading strategy on it, in a cluster of their own.
    std::shared_ptr<TradeObject> addPage(Graph_Window& g, const QString& symbol)
    {
        auto file = source(symbol);
        auto strategy = std::make_shared<TradeObject>();
        strategy->Setup("Cross " + symbol);
        auto page = std::make_shared<datacluster>();
        page->Setup(-1, 6.0, 0);
        page->AddInput(refTo(file, 4), QString(), 0, 0);
        page->AddInput(refTo(strategy, 1), QString(), 0, 0);
        g.DataClusters.add(page);
        g.Files.add(file);
        if (g.datanumber == 0)
            g.datanumber = 1; // a chart with pages shows one of them
        return strategy;
    }

    QString path(const QString& name) const { return ctx.root() + "/" + name; }
    QString chartsFolder() const { return platform::Folders::AppPath() + "/charts"; }

    // A nested property array 0..n with an empty element 0.
    static rt::Variant nested(std::initializer_list<rt::Variant> elements)
    {
        rt::VArray a = rt::VArray::propertyArray(int32_t(elements.size()));
        int32_t i = 0;
        for (const rt::Variant& v : elements)
            a.item(++i) = v;
        return rt::Variant::fromArray(std::move(a));
    }

    // A window with every field of its own set away from its defaults, two pages, series,
    // zoom entries, subgraphs and a drawing whose saved form holds dates, byte arrays, texts,
    // typed arrays and nested arrays.
    std::unique_ptr<Graph_Window> richChart()
    {
        using rt::Variant;
        auto g = std::make_unique<Graph_Window>();
        g->Category = 3;
        g->GraphName = QStringLiteral("Acme é.cht");
        g->frequency = 6;
        g->AfterHoursFlag = -1;
        g->background_color = 0;
        g->axes_color = 0xFFFFFF;
        g->grid_color = 0x808080;
        g->price_color = 0x00FF00;
        g->volume_color = 0x0000FF;
        g->xaxisgridflag = true;
        g->datanumber = 2;
        g->NumberVisibleSubGraphs = 2;
        g->FirstDateLoadedFlag = -1;
        g->FirstDateLoaded = 36526.25;
        g->LastDateLoaded = 45000;
        g->SnapShotFlag = -1;
        addPage(*g, "AAA");
        addPage(*g, "BBB");
        for (int16_t s : {1, 2})
            g->InputSubGraphs.add(s);
        for (int k = 1; k <= 2; ++k) {
            auto s = std::make_shared<GraphSeriesObject>();
            s->Subgraph = int16_t(k);
            s->name = k == 1 ? "Close" : "Cross";
            s->uniquename = s->name + QString::number(k);
            s->LineColor = 0x123456 * k;
            s->graph = g.get();
            g->series.add(s, s->uniquename);
            auto sub = std::make_shared<GraphSubgraphObject>();
            sub->Proportion = 0.5f;
            sub->ManualMaxYValue = float(k) * 10;
            sub->Visible = true;
            g->GraphSubgraphs.add(sub);
            auto z = std::make_shared<GraphZoomObject>();
            z->MinX = 40000 + k;
            z->MaxX = 40100 + k;
            z->MinXRow = 10 * k;
            z->MaxXRow = 90 + k;
            g->GraphZooms.add(z);
        }
        rt::VArray doubles = rt::VArray::vector(rt::VarType::Double, 1, 3);
        doubles.at<double>(2) = 1.5;
        rt::VArray dates = rt::VArray::vector(rt::VarType::Date, 0, 1);
        dates.at<double>(1) = 45000.75;
        rt::VArray texts = rt::VArray::vector(rt::VarType::String, 0, 1);
        texts.strings()[1] = QStringLiteral("Close");
        auto drawing = std::make_shared<GraphUserAnnotation>();
        drawing->setPropertyarray(nested({Variant::fromLong(-123456789), Variant::fromInteger(280), Variant::fromDouble(1.0),
                                          Variant::fromDate(45000.5), Variant::fromArray(rt::VArray::fromBytes("\x01\x02\xff")),
                                          Variant::fromArray(doubles), Variant::fromArray(dates), Variant::fromArray(texts),
                                          nested({Variant::fromString("inner"), Variant::fromSingle(0.5f), Variant()})}));
        g->UserAnnotations.add(drawing);
        return g;
    }

    // A drawing whose saved form holds a value no chart file can carry: saving it fails.
    static std::shared_ptr<GraphUserAnnotation> unwritableDrawing()
    {
        auto d = std::make_shared<GraphUserAnnotation>();
        d->setPropertyarray(nested({rt::Variant::fromLong(-123456789), rt::Variant::fromInteger(280),
                                    rt::Variant::fromDouble(1), rt::Variant::fromObject(std::make_shared<rt::Object>())}));
        return d;
    }

    // The scrambler keys start from the same point for every array, so that two arrays of the
    // same chart compare element for element.
    static rt::VArray propsOf(Graph_Window& g)
    {
        QORTEX1::globals().CryptoRndNumIndex = 0;
        rt::VArray props;
        g.Getpropertyarray(props);
        return props;
    }

    // Element for element, naming the first index that differs.
    static void expectSameElements(const rt::VArray& actual, const rt::VArray& expected)
    {
        ASSERT_EQ(actual.lbound(), expected.lbound());
        ASSERT_EQ(actual.ubound(), expected.ubound());
        for (int32_t i = expected.lbound(); i <= expected.ubound(); ++i)
            ASSERT_TRUE(actual.item(i) == expected.item(i))
                << "element " << i << ": " << rt::typeName(actual.item(i).varType()).toStdString() << " vs "
                << rt::typeName(expected.item(i).varType()).toStdString();
    }

    ScopedAppContext ctx;
    std::map<QString, std::shared_ptr<FileObject>> sources;
    // ObjectModule's OpeningFile at each re-creation of a data source.
    std::vector<bool> openingFileSeen;
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<ui::ScriptedMessageBox> box;
    std::shared_ptr<err::ScriptedErrorDialog> errors;
};

} // namespace corv::test
