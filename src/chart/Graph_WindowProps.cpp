// The chart window's property array: Getpropertyarray writes it, Setpropertyarray rebuilds the
// chart and its whole object graph from it.
// Element layout (version 1.8), in order:
//   1 marker -123456789, 2 class code 50, 3 class version 1.8, 4-6 the program's version texts,
//   7 Category, 8 GraphName, 9 GraphKind, 10 frequency, 11 AfterHoursFlag, 12-16 colours
//   (background, axes, grid, price, volume), 17-18 grid flags, 19 index of the template count,
//   then counted lists and fields: data clusters, autosave objects, data sources, datanumber,
//   InputSubGraphs, series, SubgraphCount, NumberVisibleSubGraphs, zoom entries, two zoom flags
//   (0), the date limits, two reserved zeros, subgraphs, the four view flags, the three view
//   proportions, drawings, templates, the user's time-zone difference and the integrated-trading
//   flag at the time of saving.

#include "chart/ChartFrame.h"
#include "chart/ChartOpenState.h"
#include "chart/DataSourceSymbol.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphUserAnnotation.h"
#include "chart/GraphZoomObject.h"
#include "chart/Graph_Window.h"

#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/DateTime.h"
#include "core/settings/OrderSettings.h"
#include "core/settings/PointValues.h"
#include "core/startup/ProgramVersion.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/DataFileLinks.h"
#include "data/FileObject.h"
#include "data/InstrumentObject.h"
#include "indicators/CustomIndicatorRestore.h"
#include "indicators/IndicatorObject.h"
#include "indicators/TemplateCollections.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

namespace corv {

namespace ChartOpen {
Globals& globals()
{
    return AppContext::current().state<Globals>();
}
} // namespace ChartOpen

namespace {

using rt::Variant;

constexpr int16_t kChartClassCode = 50;
constexpr double kChartVersion = 1.8;
// Every class version the reader takes, compared exactly.
constexpr std::array<double, 18> kAcceptedVersions = {1,    1.01, 1.02, 1.03, 1.04, 1.05, 1.06, 1.07, 1.08,
                                                      1.09, 1.1,  1.2,  1.3,  1.4,  1.5,  1.6,  1.7,  1.8};
// The fixed number of elements of an array whose lists are all empty.
constexpr int32_t kFixedElements = 48;

// The program's version texts (elements 4 to 6); a program at 5.0 writes "60" as revision.
std::array<QString, 3> versionTexts()
{
    const appMod::ProgramVersion v = appMod::programVersion();
    const QString revision = v.major == 5 && v.minor == 0 ? QStringLiteral("60") : QString::number(v.revision);
    return {QString::number(v.major), QString::number(v.minor), revision};
}

// The text of an element for a message: numbers and texts as CStr gives them, anything else
// (an array, an object) as nothing.
QString messageText(const Variant& v)
{
    if (v.isArray() || v.isObject() || v.isNull())
        return QString();
    return v.toString();
}

const QString kCr = QStringLiteral("\r");

// Sequential reading of a property array from a position; an element past the end raises 9.
class ElementCursor {
public:
    ElementCursor(const rt::VArray& a, int32_t i) : a_(a), i_(i) {}
    const Variant& next()
    {
        if (i_ < 1 || i_ > a_.ubound())
            err::raise(9);
        return a_.item(i_++);
    }
    void skip(int32_t n) { i_ = int32_t(std::clamp<int64_t>(int64_t(i_) + n, 0, INT32_MAX)); }
    // The count of a counted list (its elements follow); a negative count is no count.
    int32_t count()
    {
        const int32_t n = next().toLong();
        if (n < 0)
            err::raise(9);
        return n;
    }

private:
    const rt::VArray& a_;
    int32_t i_;
};

void refuse(const QString& message)
{
    ui::MsgBox(message, ui::vbCritical, QORTEX1::startupGlobals().MSGBOXTITLE);
    ObjectModule::globals().MakeFile_Abort_Flag = true;
}

bool acceptedVersion(double v)
{
    for (double a : kAcceptedVersions)
        if (v == a)
            return true;
    return false;
}

// Raises a flag for the life of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag, bool on = true) : flag_(flag), on_(on) { if (on_) flag_ = true; }
    ~FlagScope() { if (on_) flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool on_;
};

// The program-wide queue of custom-indicator templates that travel inside chart arrays.
std::shared_ptr<rt::Collection>& templateQueue()
{
    auto& queue = QORTEX1::globals().GlobalSaveInd;
    if (!queue)
        queue = std::make_shared<rt::Collection>();
    return queue;
}

// Registers a chart window with a data source for its real-time updates.
void addGraphLink(const std::shared_ptr<Node>& node, QObject* graph)
{
    if (FileObject* f = dataFileOf(node.get()))
        AddGraphLink(*f, graph);
    else if (auto* inst = dynamic_cast<InstrumentObject*>(node.get()))
        inst->AddGraphLink(graph);
}

// A data-source array of an array older than 1.02 goes straight to the data-source re-creation
// of its class (MakeFile2); positions did not exist then.
std::shared_ptr<Node> makeFile2(const Variant& saved)
{
    if (!saved.isArray() || !saved.array().isAllocated() || saved.array().ubound() < 2)
        return ObjectModule::UnArchiveAs<Node>(saved);
    const auto code = int16_t(ObjectModule::numericOr(saved.array().get(2)));
    const ObjectModule::ObjectClass cls = ObjectModule::RegisteredObjectClass(code);
    if (!cls.recreate)
        return ObjectModule::UnArchiveAs<Node>(saved);
    return cls.recreate(saved, false);
}

// The trading strategy behind input n of a cluster; null when it is none.
std::shared_ptr<TradeObject> strategyAt(const std::shared_ptr<datacluster>& dc, int32_t n)
{
    if (!dc || n > dc->NumberInputs())
        return nullptr;
    return std::dynamic_pointer_cast<TradeObject>(inputSourceNode(*dc, n));
}

// Live-trading modes that count as trading live.
bool tradingLive(int16_t mode)
{
    switch (mode) {
    case 2: case 3: case 4: case 6: case 8: case 10: case 11: case 12:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void Graph_Window::Getpropertyarray(rt::VArray& props)
{
    CORV_PROC("Graph_Window", "Getpropertyarray");
    err::TitleScope title(QStringLiteral("GraphWin GetPropertyArray"));
    auto& q = QORTEX1::globals();
    // The installed templates bound how many the archiving can queue.
    const int64_t size = kFixedElements + int64_t(UserAnnotations.count()) + DataClusters.count()
                         + int64_t(AutoSaveCollection.size()) + Files.count() + int64_t(InputSubGraphs.count())
                         + series.count() + GraphZooms.count() + GraphSubgraphs.count()
                         + ObjectModule::templates().SaveInds.count();
    if (size > INT16_MAX)
        err::raise(6);
    props = rt::VArray::propertyArray(int32_t(size));
    int32_t i = 0;
    auto put = [&](const Variant& v) {
        if (i >= INT16_MAX)
            err::raise(6);
        if (++i > props.ubound())
            props.redimPreserve({{0, i}});
        props.item(i) = v;
    };
    auto putCount = [&](int64_t n) {
        if (n > INT16_MAX)
            err::raise(6);
        put(Variant::fromLong(int32_t(n)));
    };

    // Elements 1 to 18.
    put(Variant::fromLong(ObjectModule::kMarker));
    put(Variant::fromInteger(kChartClassCode));
    put(Variant::fromDouble(kChartVersion));
    for (const QString& text : versionTexts())
        put(Variant::fromString(text));
    put(Variant::fromInteger(Category));
    put(Variant::fromString(GraphName));
    put(Variant::fromInteger(GraphKind));
    put(Variant::fromDouble(frequency));
    put(Variant::fromBoolean(AfterHoursFlag != 0));
    for (int32_t c : {background_color, axes_color, grid_color, price_color, volume_color})
        put(Variant::fromLong(c));
    put(Variant::fromBoolean(xaxisgridflag));
    put(Variant::fromBoolean(yaxisgridflag));

    // The node graph in one archiving pass: each page's cluster (and through its inputs the
    // page's nodes, whose custom indicators queue their templates), the autosave objects, then
    // the data sources, which are normally positions by now.
    const int32_t templateCountSlot = ++i;
    {
        ObjectModule::ArchivingPass pass;
        {
            FlagScope saveInd(q.GlobalSaveIndFlag);
            putCount(DataClusters.count());
            for (int32_t k = 1; k <= DataClusters.count(); ++k)
                put(DataClusters.item(k)->propertyarray());
            putCount(int64_t(AutoSaveCollection.size()));
            for (const auto& obj : AutoSaveCollection) {
                Variant entry;
                ObjectModule::ObjectArchive(obj, entry);
                put(entry);
            }
            if (!AutoSaveCollection.empty())
                AutoSaveCollection.clear();
        }
        putCount(Files.count());
        for (int32_t k = 1; k <= Files.count(); ++k) {
            Variant entry;
            ObjectModule::ObjectArchive(Files.item(k), entry);
            put(entry);
        }
    }

    // The chart's lists and the rest of its fields; the chart objects outside any pass.
    put(Variant::fromLong(datanumber));
    putCount(int64_t(InputSubGraphs.count()));
    for (int16_t s : InputSubGraphs)
        put(Variant::fromInteger(s));
    putCount(series.count());
    for (int32_t k = 1; k <= series.count(); ++k)
        put(series.item(k)->propertyarray());
    put(Variant::fromInteger(NumberSubGraphs)); // SubgraphCount
    put(Variant::fromInteger(NumberVisibleSubGraphs));
    putCount(GraphZooms.count());
    for (int32_t k = 1; k <= GraphZooms.count(); ++k)
        put(GraphZooms.item(k)->propertyarray());
    put(Variant::fromInteger(0)); // the two zoom flags
    put(Variant::fromInteger(0));
    put(Variant::fromInteger(FirstDateLoadedFlag));
    put(Variant::fromInteger(LastDateLoadedFlag));
    put(Variant::fromDouble(FirstDateLoaded));
    put(Variant::fromDouble(LastDateLoaded));
    put(Variant::fromInteger(0)); // reserved
    put(Variant::fromInteger(0));
    putCount(GraphSubgraphs.count());
    for (int32_t k = 1; k <= GraphSubgraphs.count(); ++k)
        put(GraphSubgraphs.item(k)->propertyarray());
    for (int16_t f : {GraphFlag, SnapShotFlag, HistoricalFlag, PortfolioFlag})
        put(Variant::fromInteger(f));
    for (float p : {SnapShotFraction, HistoricalFraction, PortfolioFraction})
        put(Variant::fromSingle(p));
    putCount(UserAnnotations.count());
    for (int32_t k = 1; k <= UserAnnotations.count(); ++k)
        put(UserAnnotations.item(k)->propertyarray());

    // The template section: each queued template in an archiving pass of its own.
    props.item(templateCountSlot) = Variant::fromInteger(int16_t(i + 1));
    std::vector<std::shared_ptr<Archivable>> queued;
    {
        const std::shared_ptr<rt::Collection> queue = std::move(templateQueue());
        q.GlobalSaveInd = std::make_shared<rt::Collection>();
        for (int32_t k = 1; k <= queue->count(); ++k)
            if (const Variant& entry = queue->item(k); entry.isObject())
                if (auto tpl = entry.objectAs<Archivable>())
                    queued.push_back(std::move(tpl));
    }
    putCount(int64_t(queued.size()));
    for (const auto& tpl : queued) {
        ObjectModule::ArchivingPass pass;
        put(tpl->propertyarray());
    }
    put(Variant::fromDouble(fileObjectServices().UserTimeZoneDiff));
    put(Variant::fromBoolean(OrderModule::settingsGlobals().IntegratedTradingFlag));
    props.redimPreserve({{0, i}});
}

// ---------------------------------------------------------------------------------------------
// Reading

// The state one read shares between its steps.
struct Graph_Window::PropsReader {
    PropsReader(const rt::VArray& props, int32_t start, double version) : c(props, start), V(version) {}
    ElementCursor c;
    const double V;
    // The point value of each page, as its strategies and predictions left it.
    std::vector<float> pointValues;
};

void Graph_Window::Setpropertyarray(const rt::VArray& props)
{
    CORV_PROC("Graph_Window", "Setpropertyarray");
    auto& om = ObjectModule::globals();
    const auto& open = ChartOpen::globals();
    ObjectModule::nextId(om.FileOpenIdCount);
    const int32_t top = props.isAllocated() ? props.ubound() : 0;

    // Checks: marker, class code, version.
    if (top < 3 || ObjectModule::numericOr(props.item(1)) != ObjectModule::kMarker) {
        refuse(QStringLiteral("Error - Invalid array in graph setup"));
        return;
    }
    if (ObjectModule::numericOr(props.item(2)) != kChartClassCode) {
        refuse(QStringLiteral("Error - Invalid object (") + messageText(props.item(2)) + QStringLiteral(" in graph setup"));
        return;
    }
    const double V = ObjectModule::numericOr(props.item(3));
    int32_t start = 4;
    if (V >= 1.7) {
        const appMod::ProgramVersion running = appMod::programVersion();
        auto element = [&](int32_t k) { return k <= top ? messageText(props.item(k)) : QString(); };
        om.MakeFile_OldVersion_Message =
            QStringLiteral("Error - The chart can not be loaded because it was created in a newer version (") + element(4)
            + "." + element(5) + ".0." + element(6) + QStringLiteral(") of Corvane Trader than the currently running Corvane Trader (")
            + QString::number(running.major) + "." + QString::number(running.minor) + ".0." + QString::number(running.revision)
            + QStringLiteral(").  Please contact Tolvane Systems Group to upgrade to the latest version of Corvane Trader.");
        start += 3;
    }
    if (!acceptedVersion(V)) {
        if (!om.MakeFile_OldVersion_Message.isEmpty())
            refuse(om.MakeFile_OldVersion_Message);
        else
            refuse(QStringLiteral("Error - The chart being loaded was created in a newer version of Corvane Trader than you "
                                  "are running.  You need to use a newer version of Corvane Trader to load this chart.")
                   + kCr + kCr + QStringLiteral("[Invalid version (") + messageText(props.item(3)) + QStringLiteral(" in graph setup]"));
        return;
    }

    PropsReader r(props, start, V);
    ElementCursor& c = r.c;
    // Chart fields.
    Category = c.next().toInteger();
    GraphName = c.next().toString();
    GraphKind = c.next().toInteger();
    frequency = QORTEX1::FrequencyNew_ConvertOldFrequency(c.next().toDouble());
    if (V >= 1.09)
        AfterHoursFlag = c.next().toBool() ? -1 : 0;
    if (open.LoadFrequencyOverride != 0) {
        frequency = open.LoadFrequencyOverride;
        AfterHoursFlag = open.LoadAfterHoursOverride ? -1 : 0;
    }
    background_color = c.next().toLong();
    axes_color = c.next().toLong();
    if (V >= 1.1) {
        grid_color = c.next().toLong();
        if (V >= 1.2) {
            price_color = c.next().toLong();
            volume_color = c.next().toLong();
        } else {
            price_color = axes_color;
            volume_color = axes_color;
        }
        xaxisgridflag = c.next().toBool();
        yaxisgridflag = c.next().toBool();
    } else {
        grid_color = 11776947;
        price_color = 0;
        volume_color = 0;
        xaxisgridflag = QORTEX1::globals().DefaultXaxisGridFlag;
        yaxisgridflag = QORTEX1::globals().DefaultYaxisGridFlag;
    }

    // Templates: the chart's copies are settled against the installed ones; those the
    // settling leaves in the queue are installed.
    if (V >= 1.07) {
        // Whatever way the step ends, it leaves the queue empty.
        struct QueueEmptied {
            ~QueueEmptied() { QORTEX1::globals().GlobalSaveInd = std::make_shared<rt::Collection>(); }
        } emptied;
        ElementCursor templates(props, c.next().toLong());
        auto& queue = templateQueue();
        for (int32_t n = templates.count(); n > 0; --n)
            queue->add(templates.next());
        QORTEX1::ResolveCustomIndicators(false);
        while (templateQueue()->count() > 0) {
            if (const auto tpl = templateQueue()->item(1).objectAs<IndicatorObject>())
                tpl->SaveAsTemplate();
            templateQueue()->remove(1);
        }
    }
    FlagScope openingFile(om.OpeningFile, V < 1.07);

    if (!readChartGraph(r))
        return;
    readChartLists(r);
    zzz_Revise_OtherInstrumentDataCollection();

    // Live trading.
    bool live = false;
    const auto& shown = GraphSeriesHost::data;
    for (int32_t n = 1; shown && n <= shown->NumberInputs(); ++n) {
        const auto src = inputSourceNode(*shown, n);
        if (!src)
            continue;
        if (src->Object_Type == ObjType::kAlert)
            ++AlertCount;
        else if (src->Object_Type == ObjType::kTradingStrategy)
            for (int32_t p = 1; p <= DataClusters.count(); ++p)
                if (const auto strategy = strategyAt(DataClusters.item(p), n))
                    live = live || tradingLive(strategy->ActiveIntegratedTradingMode());
    }
    if (V >= 1.07)
        c.skip(c.count()); // the template section, read above
    SavedTimeZoneDiff = V >= 1.4 ? c.next().toDouble() : 0;
    const bool savedIntegrated = V >= 1.5 ? c.next().toBool() : false;
    if (live && !askLiveTrading(live, savedIntegrated))
        return;
    if (!om.MakeFile_Abort_Flag)
        AddTradingStrategiesToAlertWindow(!live);
}

// The object graph: every page's cluster with the nodes behind it, the autosave objects and the
// data sources, in one unarchiving pass; then the shown page. False when a nested reader failed
// inside the clusters.
bool Graph_Window::readChartGraph(PropsReader& r)
{
    auto& q = QORTEX1::globals();
    auto& om = ObjectModule::globals();
    ElementCursor& c = r.c;
    std::optional<ObjectModule::UnArchivingPass> pass;
    if (r.V >= 1.02)
        pass.emplace();

    const int16_t clusters = c.next().toInteger();
    for (int16_t k = 1; k <= clusters; ++k) {
        q.GlobalOldPointValue = 1;
        auto cluster = std::make_shared<datacluster>();
        const Variant& saved = c.next();
        if (r.V < 1.02) {
            ObjectModule::UnArchivingPass own;
            cluster->setPropertyarray(saved);
        } else {
            cluster->setPropertyarray(saved);
        }
        DataClusters.add(cluster);
        auto percent = int16_t(std::lround(50.0 + 50.0 * k / clusters));
        programProgress().UpdatePercent(percent);
        r.pointValues.push_back(q.GlobalOldPointValue);
        if (om.MakeFile_Abort_Flag)
            return false;
    }

    AutoSaveCollection.clear();
    if (r.V >= 1.08) {
        for (int32_t n = c.count(); n > 0; --n) {
            const Variant obj = ObjectModule::ObjectUnArchive(c.next());
            if (auto a = obj.isObject() ? obj.objectAs<Archivable>() : nullptr)
                AutoSaveCollection.push_back(std::move(a));
        }
    }

    for (int32_t n = c.count(); n > 0; --n) {
        const Variant& saved = c.next();
        std::shared_ptr<Node> source = r.V < 1.02 ? makeFile2(saved) : ObjectModule::UnArchiveAs<Node>(saved);
        Files.add(source);
        addGraphLink(source, graphLinkObject());
    }
    // A point value of 1 is never stored, so only the pages with another one name their symbol.
    if (r.pointValues.size() == size_t(Files.count()))
        for (int32_t p = 1; p <= Files.count(); ++p)
            if (const float pv = r.pointValues[size_t(p - 1)]; pv != 1 && Files.item(p))
                QORTEX1::GlobalPointValues_Add(chartdetail::dataSourceSymbol(Files.item(p).get()), pv, false);
    // The in-progress bars of the real-time data sources, now that every page's data source is
    // listed and linked.
    zzz_PreSetup_DynamicBars();
    pass.reset();

    // The shown page. A chart without pages shows none.
    datanumber = c.next().toLong();
    if (datanumber > Files.count())
        datanumber = Files.count();
    if (Files.count() > 0) {
        GraphSeriesHost::data = DataClusters.item(datanumber);
        file_pnt = Files.item(datanumber);
    }
    AlertCount = 0;
    return true;
}

// The chart's own lists and the fields between them, from InputSubGraphs to the drawings.
void Graph_Window::readChartLists(PropsReader& r)
{
    auto& om = ObjectModule::globals();
    const auto& open = ChartOpen::globals();
    const auto& q = QORTEX1::globals();
    ElementCursor& c = r.c;
    const double V = r.V;

    const auto& shown = GraphSeriesHost::data;
    const int32_t inputs = shown ? shown->NumberInputs() : 0;
    const int32_t entries = c.count();
    for (int32_t k = 1; k <= entries; ++k) {
        const int16_t s = c.next().toInteger();
        if (k <= inputs) {
            InputSubGraphs.add(s);
            InputPESubGraphs.add(0);
        }
    }
    for (int32_t n = c.count(); n > 0; --n) {
        auto s = std::make_shared<GraphSeriesObject>();
        s->setPropertyarray(c.next());
        s->graph = this;
        series.add(s, s->uniquename);
    }
    NumberSubGraphs = c.next().toInteger();
    NumberVisibleSubGraphs = c.next().toInteger();

    if (V >= 1.01) {
        const int32_t zooms = c.count();
        for (int32_t n = zooms; n > 0; --n) {
            auto z = std::make_shared<GraphZoomObject>();
            z->setPropertyarray(c.next());
            if (open.LoadFrequencyOverride == 0)
                GraphZooms.add(z);
        }
        if (zooms > 1)
            ZoomBugFlag = -1;
    }
    if (V >= 1.03) {
        const bool zoomFlag1 = c.next().toBool();
        const bool zoomFlag2 = c.next().toBool();
        FirstDateLoadedFlag = c.next().toInteger();
        LastDateLoadedFlag = c.next().toInteger();
        FirstDateLoaded = c.next().toDate();
        LastDateLoaded = c.next().toDate();
        c.next().toDate(); // reserved
        c.next().toDate();
        if (open.LoadFrequencyOverride != 0 && om.MakeFile_ForceNull_Flag) {
            const int base = int(std::lround(frequency));
            if (base >= 1 && base < QORTEX1::kFrequencyIndexCount) {
                FirstDateLoadedFlag = q.DefaultFirstDateLoadedFlag[size_t(base)];
                LastDateLoadedFlag = 0;
                FirstDateLoaded = q.DefaultFirstDateLoaded[size_t(base)];
                LastDateLoaded = q.DefaultLastDateLoaded[size_t(base)];
            }
        }
        if ((GraphZooms.count() == 1 && zoomFlag1) || zoomFlag2) {
            auto whole = std::make_shared<GraphZoomObject>();
            if (GraphZooms.isEmpty())
                GraphZooms.add(whole);
            else
                GraphZooms.add(whole, {}, rt::KeyedPos(1));
            ZoomBugFlag = -1;
        }
        if (q.RealTimeServer == 2 || q.RealTimeServer == 7 || q.RealTimeServer == 6)
            FirstDateLoadedFlag = -1;
    } else {
        FirstDateLoadedFlag = 0;
        LastDateLoadedFlag = 0;
        FirstDateLoaded = rt::DateSerial(1988, 1, 1);
        LastDateLoaded = rt::DateSerial(2020, 1, 1);
    }

    if (V >= 1.04) {
        for (int32_t n = c.count(); n > 0; --n) {
            auto g = std::make_shared<GraphSubgraphObject>();
            g->setPropertyarray(c.next());
            GraphSubgraphs.add(g);
        }
    } else {
        for (int16_t n = 1; n <= NumberSubGraphs; ++n)
            GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
    }
    if (V < 1.05) {
        for (int16_t s = NumberSubGraphs; s >= 1; --s) {
            bool used = false;
            for (int32_t k = 1; k <= series.count() && !used; ++k)
                used = series.item(k)->Subgraph == s;
            if (!used)
                removeSubgraphSlot(s);
        }
    }
    if (V >= 1.06) {
        GraphFlag = c.next().toInteger();
        SnapShotFlag = c.next().toInteger();
        HistoricalFlag = c.next().toInteger();
        PortfolioFlag = c.next().toInteger();
        SnapShotFraction = c.next().toSingle();
        HistoricalFraction = c.next().toSingle();
        PortfolioFraction = c.next().toSingle();
    }
    if (V >= 1.3) {
        for (int32_t n = c.count(); n > 0; --n) {
            auto d = std::make_shared<GraphUserAnnotation>();
            d->setPropertyarray(c.next());
            d->graph = this;
            UserAnnotations.add(d);
        }
    }
}

// The subgraph slots of arrays older than 1.05 that no series draws in are dropped.
void Graph_Window::removeSubgraphSlot(int16_t s)
{
    if (s >= 1 && s <= GraphSubgraphs.count())
        GraphSubgraphs.remove(s);
    for (int32_t k = 1; k <= series.count(); ++k)
        if (series.item(k)->Subgraph > s)
            --series.item(k)->Subgraph;
    if (NumberSubGraphs >= s)
        --NumberSubGraphs;
}

// The questions about strategies that were trading live when the chart was saved; false when
// the user cancelled the open.
bool Graph_Window::askLiveTrading(bool& live, bool savedIntegrated)
{
    const auto& orders = OrderModule::settingsGlobals();
    const QString& title = QORTEX1::startupGlobals().MSGBOXTITLE;
    const QString active = QStringLiteral("The chart being loaded contains one or more active trading strategies.");
    const QString activeNotSaved = QStringLiteral("The chart being loaded contains one or more active trading strategies, "
                                                  "but was NOT utilizing integrated trading when it was saved.");
    int answer = ui::vbNo;
    if (savedIntegrated && !orders.IntegratedTradingFlag) {
        answer = ui::MsgBox(QStringLiteral("The chart being loaded contains one or more active trading strategies and WAS "
                                           "utilizing integrated trading when it was saved.  However, integrated trading "
                                           "is NOT currently activated.")
                                + kCr + kCr + QStringLiteral("Would you like to setup integrated trading at this time?"),
                            ui::vbYesNoCancel | ui::vbQuestion, title);
        if (answer == ui::vbCancel) {
            ObjectModule::globals().MakeFile_Abort_Flag = true;
            return false;
        }
        if (answer == ui::vbYes)
            chartFrame().Tools_Program_Options_Click();
        return true;
    }
    if (orders.IntegratedTradingFlag && orders.PopupMsgFlag) {
        const QString text =
            (savedIntegrated ? active
                                   + QStringLiteral("  Integrated trading is currently activated with popup order prompting, "
                                                    "so the chart will ask if you want to send trading orders to the "
                                                    "integrated trading broker as new orders occur!")
                             : activeNotSaved
                                   + QStringLiteral("  However, integrated trading IS currently activated with popup order "
                                                    "prompting, so the chart WILL ask if you want to send trading orders to "
                                                    "the integrated trading broker as new orders occur!"))
            + kCr + kCr + QStringLiteral("Do you want to be actively trading the trading strategies in this chart?") + kCr
            + kCr + QStringLiteral("  YES - Keep the trading strategies active") + kCr
            + QStringLiteral("  NO - Deactive the trading strategies") + kCr + kCr
            + QStringLiteral("Note: Trading strategies can be activated and deactivated manually, by selecting 'Alerts and "
                             "Orders Window' from the View menu.");
        answer = ui::MsgBox(text, ui::vbYesNoCancel | ui::vbDefaultButton2 | ui::vbQuestion, title);
    } else if (orders.IntegratedTradingFlag) {
        const QString text =
            (savedIntegrated ? active
                                   + QStringLiteral("  Integrated trading IS currently activated WITHOUT POPUP ORDER "
                                                    "PROMPTING, so the chart will AUTOMATICALLY SEND TRADING ORDERS to the "
                                                    "integrated trading broker as new orders occur!")
                             : activeNotSaved
                                   + QStringLiteral("  However, integrated trading IS currently activated WITHOUT POPUP "
                                                    "ORDER PROMPTING, so the chart will AUTOMATICALLY SEND TRADING ORDERS "
                                                    "to the integrated trading broker as new orders occur!"))
            + kCr + kCr
            + QStringLiteral("Do you want the active trading strategies to AUTOMATICALLY SEND TRADING ORDERS to your broker "
                             "WITHOUT POPUP ORDER PROMPTING?")
            + kCr + kCr
            + QStringLiteral("  YES - Keep the Trading Strategies active and therefore allow ******* AUTOMATIC TRADING "
                             "WITH NO PROMPTING ********")
            + kCr + QStringLiteral("  NO - Deactive the Trading Strategies.") + kCr + kCr
            + QStringLiteral("Note: Trading Strategies can be activated and deactivated manually by selecting 'Alerts and "
                             "Orders Window' from the View menu.");
        answer = ui::MsgBox(text, ui::vbYesNoCancel | ui::vbDefaultButton2 | ui::vbExclamation, title);
    } else {
        return true;
    }
    if (answer == ui::vbCancel) {
        ObjectModule::globals().MakeFile_Abort_Flag = true;
        return false;
    }
    if (answer == ui::vbNo)
        live = false;
    return true;
}

void Graph_Window::AddTradingStrategiesToAlertWindow(bool turnoff)
{
    CORV_PROC("Graph_Window", "AddTradingStrategiesToAlertWindow");
    if (!turnoff)
        return;
    for (int32_t p = 1; p <= DataClusters.count(); ++p) {
        const auto& dc = DataClusters.item(p);
        for (int32_t n = 1; dc && n <= dc->NumberInputs(); ++n)
            if (const auto strategy = strategyAt(dc, n); strategy && strategy->ActiveIntegratedTradingMode() != 0)
                strategy->IntegratedTradingModes.push_back(0);
    }
}

namespace chartdetail {

QString dataSourceSymbol(const Node* node)
{
    if (const FileObject* f = dataFileOf(node))
        return f->Symbol;
    if (const auto* inst = dynamic_cast<const InstrumentObject*>(node))
        return inst->Symbol;
    err::raise(438);
}

} // namespace chartdetail

} // namespace corv
