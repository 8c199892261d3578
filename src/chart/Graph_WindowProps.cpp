// The chart window's property array: Getpropertyarray writes it, Setpropertyarray reads it back.
// Element layout (version 1.8), in order:
//   1 marker -123456789, 2 class code 50, 3 class version 1.8, 4-6 the program's version texts,
//   7 Category, 8 GraphName, 9 GraphKind, 10 frequency, 11 AfterHoursFlag, 12-16 colours
//   (background, axes, grid, price, volume), 17-18 grid flags, 19 index of the template count,
//   then counted lists and fields: data clusters, autosave objects, data sources, datanumber,
//   InputSubGraphs, series, SubgraphCount, NumberVisibleSubGraphs, zoom entries, two zoom flags
//   (0), the date limits, two reserved zeros, subgraphs, the four view flags, the three view
//   proportions, drawings, templates, the user's time-zone difference and the integrated-trading
//   flag at the time of saving.

#include "chart/ChartOpenState.h"
#include "chart/Graph_Window.h"

#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/rt/DateTime.h"
#include "core/settings/OrderSettings.h"
#include "core/startup/ProgramVersion.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/FileObject.h"
#include "model/ObjectModule.h"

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
    int32_t index() const { return i_; }
    void skip(int32_t n) { i_ = int32_t(std::clamp<int64_t>(int64_t(i_) + n, 0, INT32_MAX)); }
    // The elements of a counted list: a count, then that many elements.
    std::vector<Variant> list()
    {
        const int32_t n = next().toLong();
        std::vector<Variant> out;
        for (int32_t k = 1; k <= n; ++k)
            out.push_back(next());
        return out;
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

} // namespace

void Graph_Window::Getpropertyarray(rt::VArray& props)
{
    CORV_PROC("Graph_Window", "Getpropertyarray");
    err::TitleScope title(QStringLiteral("GraphWin GetPropertyArray"));
    const HeldContent& h = heldContent;
    const int64_t size = kFixedElements + int64_t(h.drawings.size() + h.clusters.size() + AutoSaveCollection.size()
                                                  + h.files.size() + size_t(InputSubGraphs.count()) + h.series.size()
                                                  + h.zooms.size() + h.subgraphs.size() + h.templates.size());
    if (size > 32767)
        err::raise(6);
    props = rt::VArray::propertyArray(int32_t(size));
    int32_t i = 0;
    auto put = [&](const Variant& v) { props.item(++i) = v; };
    auto putList = [&](const std::vector<Variant>& list) {
        put(Variant::fromLong(int32_t(list.size())));
        for (const Variant& v : list)
            put(v);
    };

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

    int32_t templateCountSlot = 0;
    {
        ObjectModule::ArchivingPass pass;
        templateCountSlot = ++i;
        {
            FlagScope saveInd(QORTEX1::globals().GlobalSaveIndFlag);
            putList(h.clusters);
            put(Variant::fromLong(int32_t(AutoSaveCollection.size())));
            for (const auto& obj : AutoSaveCollection) {
                Variant entry;
                ObjectModule::ObjectArchive(obj, entry);
                put(entry);
            }
            if (!AutoSaveCollection.empty())
                AutoSaveCollection.clear();
        }
        putList(h.files);
    }

    put(Variant::fromLong(datanumber));
    put(Variant::fromLong(InputSubGraphs.count()));
    for (int16_t s : InputSubGraphs)
        put(Variant::fromInteger(s));
    putList(h.series);
    put(Variant::fromInteger(SubgraphCount));
    put(Variant::fromInteger(NumberVisibleSubGraphs));
    putList(h.zooms);
    put(Variant::fromInteger(0));
    put(Variant::fromInteger(0));
    put(Variant::fromInteger(FirstDateLoadedFlag));
    put(Variant::fromInteger(LastDateLoadedFlag));
    put(Variant::fromDouble(FirstDateLoaded));
    put(Variant::fromDouble(LastDateLoaded));
    put(Variant::fromInteger(0));
    put(Variant::fromInteger(0));
    putList(h.subgraphs);
    for (int16_t f : {GraphFlag, SnapShotFlag, HistoricalFlag, PortfolioFlag})
        put(Variant::fromInteger(f));
    for (float p : {SnapShotFraction, HistoricalFraction, PortfolioFraction})
        put(Variant::fromSingle(p));
    putList(h.drawings);

    props.item(templateCountSlot) = Variant::fromInteger(int16_t(i + 1));
    putList(h.templates);
    put(Variant::fromDouble(fileObjectServices().UserTimeZoneDiff));
    put(Variant::fromBoolean(OrderModule::settingsGlobals().IntegratedTradingFlag));
    props.redimPreserve({{0, i}});
}

void Graph_Window::Setpropertyarray(const rt::VArray& props)
{
    CORV_PROC("Graph_Window", "Setpropertyarray");
    auto& om = ObjectModule::globals();
    const auto& open = ChartOpen::globals();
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
                   + "\r\r" + QStringLiteral("[Invalid version (") + messageText(props.item(3)) + QStringLiteral(" in graph setup]"));
        return;
    }

    ElementCursor c(props, start);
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

    // Templates: held as read.
    if (V >= 1.07) {
        const int32_t t = c.next().toLong();
        ElementCursor templates(props, t);
        heldContent.templates = templates.list();
    }
    FlagScope openingFile(om.OpeningFile, V < 1.07);

    // Object graph: the clusters and data sources are held as read; the autosave objects are
    // restored.
    {
        std::optional<ObjectModule::UnArchivingPass> pass;
        if (V >= 1.02)
            pass.emplace();
        const int16_t clusters = c.next().toInteger();
        for (int16_t k = 1; k <= clusters; ++k)
            heldContent.clusters.push_back(c.next());
        AutoSaveCollection.clear();
        if (V >= 1.08) {
            for (const Variant& entry : c.list()) {
                const Variant obj = ObjectModule::ObjectUnArchive(entry);
                if (auto a = obj.isObject() ? obj.objectAs<Archivable>() : nullptr)
                    AutoSaveCollection.push_back(std::move(a));
            }
        }
        heldContent.files = c.list();
    }

    // Shown page and the chart's lists.
    datanumber = c.next().toLong();
    const auto pages = int32_t(heldContent.files.size());
    if (datanumber > pages)
        datanumber = pages;
    for (const Variant& v : c.list()) {
        InputSubGraphs.add(v.toInteger());
        InputPESubGraphs.add(0);
    }
    heldContent.series = c.list();
    SubgraphCount = c.next().toInteger();
    NumberVisibleSubGraphs = c.next().toInteger();
    if (V >= 1.01) {
        std::vector<Variant> zooms = c.list();
        if (open.LoadFrequencyOverride == 0)
            heldContent.zooms = std::move(zooms);
    }
    if (V >= 1.03) {
        c.next().toBool(); // the two zoom flags, always written 0
        c.next().toBool();
        FirstDateLoadedFlag = c.next().toInteger();
        LastDateLoadedFlag = c.next().toInteger();
        FirstDateLoaded = c.next().toDate();
        LastDateLoaded = c.next().toDate();
        c.next().toDate(); // reserved
        c.next().toDate();
        const auto& q = QORTEX1::globals();
        if (open.LoadFrequencyOverride != 0 && om.MakeFile_ForceNull_Flag) {
            const int base = int(std::lround(frequency));
            if (base >= 1 && base < QORTEX1::kFrequencyIndexCount) {
                FirstDateLoadedFlag = q.DefaultFirstDateLoadedFlag[size_t(base)];
                LastDateLoadedFlag = 0;
                FirstDateLoaded = q.DefaultFirstDateLoaded[size_t(base)];
                LastDateLoaded = q.DefaultLastDateLoaded[size_t(base)];
            }
        }
        if (q.RealTimeServer == 2 || q.RealTimeServer == 7 || q.RealTimeServer == 6)
            FirstDateLoadedFlag = -1;
    } else {
        FirstDateLoadedFlag = 0;
        LastDateLoadedFlag = 0;
        FirstDateLoaded = rt::DateSerial(1988, 1, 1);
        LastDateLoaded = rt::DateSerial(2020, 1, 1);
    }
    if (V >= 1.04)
        heldContent.subgraphs = c.list();
    if (V >= 1.06) {
        GraphFlag = c.next().toInteger();
        SnapShotFlag = c.next().toInteger();
        HistoricalFlag = c.next().toInteger();
        PortfolioFlag = c.next().toInteger();
        SnapShotFraction = c.next().toSingle();
        HistoricalFraction = c.next().toSingle();
        PortfolioFraction = c.next().toSingle();
    }
    if (V >= 1.3)
        heldContent.drawings = c.list();
    if (V >= 1.07)
        c.skip(c.next().toLong()); // the template section, read above
    SavedTimeZoneDiff = V >= 1.4 ? c.next().toDouble() : 0;
    if (V >= 1.5)
        c.next().toBool(); // integrated trading at the time of saving: asked about only for live strategies
}

} // namespace corv
