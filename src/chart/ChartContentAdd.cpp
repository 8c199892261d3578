// Adding the outputs of a node to a chart: inputs of every chart page and one new series in an
// existing or a new subgraph; and the pages, price and volume series of a new chart.

#include "chart/ChartDocument.h"

#include "chart/ChartAlertForm.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphUserAnnotation.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/PriceNames.h"
#include "core/ui/MessageBox.h"
#include "data/InstrumentObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

#include <cmath>

namespace corv {

namespace {

// The reference that stands for a page element in renames and look-ups: its first reference.
const std::shared_ptr<OutputObject>& firstOf(const std::vector<std::shared_ptr<OutputObject>>& e)
{
    if (e.empty() || !e.front())
        err::raise(91);
    return e.front();
}

QString symbolOf(const std::shared_ptr<Node>& file)
{
    if (const auto* inst = dynamic_cast<const InstrumentObject*>(file.get()))
        return inst->Symbol;
    return file ? file->name : QString();
}

// Roles of the price-column search, in test order.
enum PriceRole { kClose, kHigh, kLow, kOpen, kVolume, kRoles };

bool passesRole(int role, const QString& name)
{
    switch (role) {
    case kClose: return QORTEX1::IsClose(name);
    case kHigh: return QORTEX1::IsHigh(name);
    case kLow: return QORTEX1::IsLow(name);
    case kOpen: return QORTEX1::IsOpen(name);
    default: return QORTEX1::IsVolume(name);
    }
}

} // namespace

void ChartDocument::SetupPages(const std::vector<std::shared_ptr<Node>>& files)
{
    CORV_PROC("Graph_Window", "Setup");
    for (const auto& f : files) {
        Files.add(f);
        auto dc = std::make_shared<datacluster>();
        dc->Setup(-1, frequency, 0, 0);
        data = dc;
        DataClusters.add(dc);
    }
    zzz_PreSetup_DynamicBars();
    GetDataCollection_Init();
    const DataCollection gdc = GetDataCollection(0);

    // The first entry of each role wins; an entry takes at most one role.
    int pos[kRoles] = {0, 0, 0, 0, 0};
    for (int e = 1; e <= gdc.datanames.size(); ++e) {
        for (int role = 0; role < kRoles; ++role) {
            if (pos[role] == 0 && passesRole(role, gdc.datanames[e - 1])) {
                pos[role] = e;
                break;
            }
        }
    }
    // The price group: entries in the order close, high, low, open, with their input names.
    std::vector<std::pair<int, QString>> group;
    int16_t style = 4;
    int32_t colour = price_color;
    if (pos[kClose] && pos[kHigh] && pos[kLow] && pos[kOpen]) {
        group = {{pos[kClose], "Close"}, {pos[kHigh], "High"}, {pos[kLow], "Low"}, {pos[kOpen], "Open"}};
        style = 2;
    } else if (pos[kClose] && pos[kHigh] && pos[kLow]) {
        group = {{pos[kClose], "Close"}, {pos[kHigh], "High"}, {pos[kLow], "Low"}};
        style = 1;
    } else if (pos[kClose]) {
        group = {{pos[kClose], "Close"}};
    } else if (!gdc.datanames.isEmpty()) {
        group = {{1, gdc.datanames[0]}};
        colour = axes_color;
    }
    // Inputs of the group on every page; the series made once, on page 1.
    const auto addGroup = [&](const std::vector<std::pair<int, QString>>& g, int16_t lineType, int32_t lineColour) {
        if (g.empty())
            return;
        for (int32_t p = 1; p <= DataClusters.count(); ++p) {
            data = DataClusters.item(p);
            QStringList names, uniques;
            for (const auto& [entry, inputName] : g) {
                const auto& item = gdc.dataoutobjs[size_t(entry - 1)][size_t(p - 1)];
                auto copy = OutputObjMod::DuplicateOutputObject(item.first(), 0);
                uniques << data->AddInput(copy, inputName, 0, 0);
                names << gdc.datanames[entry - 1];
            }
            if (p != 1)
                continue;
            for (size_t k = 0; k < g.size(); ++k)
                InputPESubGraphs.add(0);
            float slot = 0;
            zz_AddGraphLine(0, slot, lineType, lineColour, names, uniques, ChartAddArgs{});
            for (size_t k = 0; k < g.size(); ++k)
                InputSubGraphs.add(NumberSubGraphs);
        }
    };
    addGroup(group, style, colour);
    if (pos[kVolume])
        addGroup({{pos[kVolume], "Volume"}}, 6, volume_color);

    data = DataClusters.isEmpty() ? nullptr : DataClusters.item(1);
    datanumber = 1;
    GetDataCollection_Init();
    ChangesMade = true;
}

void ChartDocument::Add(const SeriesOutputs& outobjs, int16_t formatflag, int16_t style, int32_t color,
                        float subgraph, int16_t UniqueNameFlag, int16_t SkipAutoSave, const SeriesColouring& colouring)
{
    ChartAddArgs args;
    args.formatflag = formatflag;
    args.style = style;
    args.color = color;
    args.Subgraph = subgraph;
    args.UniqueNameFlag = UniqueNameFlag;
    args.SkipAutoSave = SkipAutoSave != 0;
    args.trendGiven = args.rangeGiven = true;
    args.colouring = colouring;
    Add(outobjs, args);
}

void ChartDocument::Add(const SeriesOutputs& outobjs, ChartAddArgs& args)
{
    CORV_PROC("Graph_Window", "Add");
    err::TitleScope title(QStringLiteral("GraphWin Add"));
    const int32_t pages = Files.count();
    const bool perPage = int32_t(outobjs.size()) == pages;
    if (!perPage && outobjs.size() != 1) {
        ui::MsgBox(QStringLiteral("Internal Error adding data to chart"), ui::vbCritical);
    } else {
        const auto element = [&](int32_t p) -> const std::vector<std::shared_ptr<OutputObject>>& {
            return outobjs[perPage ? size_t(p - 1) : 0];
        };
        QStringList names, uniques;
        for (int32_t p = 1; p <= DataClusters.count(); ++p) {
            const auto& c = DataClusters.item(p);
            for (const auto& r : element(p)) {
                const QString unique = c->AddInput(r, r->name(), args.UniqueNameFlag, 0);
                if (p == datanumber) {
                    names << r->name();
                    uniques << unique;
                }
            }
        }
        const int32_t count = int32_t(uniques.size());
        // A numbered unique name of the first output goes back to its node on every page.
        if (count > 0 && uniques[0] != names[0] && args.UniqueNameFlag != 0) {
            for (int32_t p = 1; p <= pages; ++p) {
                const auto& r = firstOf(element(p));
                const int32_t passId = ObjectModule::NewPropagateNameChangeId();
                r->OBJ_PropagateNameChange(uniques[0], r->GeneralName().toString(), r->Source ? r->Source->uniqueid : 0,
                                           passId);
            }
            names[0] = uniques[0];
        }
        // The node behind the references (one node per call), by its class.
        const auto& last = element(pages).empty() ? element(1) : element(pages);
        const auto source = last.empty() || !last.back() ? nullptr : last.back()->Source;
        if (source && source->Object_Type == ObjType::kAlert) {
            ++AlertCount;
        } else if (source && source->Object_Type == ObjType::kTradingStrategy) {
            auto* alerts = dynamic_cast<ChartAlertForm*>(Qortex2::globals().Alertform.data());
            for (int32_t p = 1; p <= pages && alerts; ++p) {
                const auto s = firstOf(element(p))->Source;
                const auto* strategy = dynamic_cast<const TradeObject*>(s.get());
                alerts->Add_ActiveStrategy(GraphName, s->name, symbolOf(Files.item(p)),
                                           strategy && strategy->ActiveTradingFlag, uniqueid, s->uniqueid);
            }
        }
        zzz_Revise_OtherInstrumentDataCollection();
        for (int32_t k = 0; k < count; ++k)
            InputPESubGraphs.add(0);
        zz_AddGraphLine(args.formatflag, args.Subgraph, args.style, args.color, names, uniques, args);
        for (int32_t k = 0; k < count; ++k)
            InputSubGraphs.add(int16_t(args.Subgraph));
        zzz_GDC2_AddGraphLine(int16_t(data->NumberInputs() - count + 1));
    }
    if (!args.SkipAutoSave)
        AutoSave();
    ChangesMade = true;
}

void ChartDocument::zz_AddGraphLine(int16_t formatflag, float& Subgraph, int16_t style, int32_t color,
                                    const QStringList& SeriesName, const QStringList& SeriesUniqueName,
                                    const ChartAddArgs& options)
{
    CORV_PROC("Graph_Window", "zz_AddGraphLine");
    err::TitleScope title(QStringLiteral("GraphWin zz_AddGraphLine"));
    const bool existing = Subgraph != 0 && Subgraph == std::round(Subgraph) && Subgraph <= NumberSubGraphs;
    if (!existing) {
        if (Subgraph == 0 || Subgraph > NumberSubGraphs) {
            ++NumberSubGraphs;
            Subgraph = NumberSubGraphs;
            GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        } else {
            // A slot opened between two others: everything below it moves down one.
            const float x = Subgraph;
            ++NumberSubGraphs;
            for (const auto& s : series)
                if (s->Subgraph > x)
                    ++s->Subgraph;
            for (const auto& a : UserAnnotations)
                if (a->Subgraph > x)
                    ++a->Subgraph;
            for (int32_t i = 1; i <= InputSubGraphs.count(); ++i)
                if (InputSubGraphs.item(i) > x)
                    ++InputSubGraphs.item(i);
            Subgraph = std::trunc(x) + 1;
            const int32_t before = int32_t(Subgraph);
            if (before <= GraphSubgraphs.count())
                GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>(), {}, before);
            else
                GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        }
        if (GraphLoaded && graphZoomMode())
            ZoomBugFlag = -1;
    }
    auto s = std::make_shared<GraphSeriesObject>();
    s->Setup(this, int16_t(std::lround(Subgraph)), style, color, SeriesName, SeriesUniqueName);
    if (options.trendGiven) {
        const auto& c = options.colouring;
        s->IncreasingDecreasingColors = c.IncreasingDecreasingColors;
        s->IncreasingColor = c.IncreasingColor;
        s->DecreasingColor = c.DecreasingColor;
        s->IncreaseDecreaseGradientFlag = c.IncreaseDecreaseGradientFlag;
        s->IncreaseDecreaseGradientBars = c.IncreaseDecreaseGradientBars;
    }
    if (options.rangeGiven) {
        const auto& c = options.colouring;
        s->UpperLowerRangeColors = c.UpperLowerRangeColors;
        s->UpperRangeColor = c.UpperRangeColor;
        s->LowerRangeColor = c.LowerRangeColor;
        s->UpperRangeValue = c.UpperRangeValue;
        s->LowerRangevalue = c.LowerRangevalue;
        s->UpperLowerGradientFlag = c.UpperLowerGradientFlag;
        s->UpperLowerGradientBars = c.UpperLowerGradientBars;
    }
    series.add(s, s->uniquename);
    if (formatflag != 0)
        zzz_Graph_Update(true, false, true, true, QString());
}

} // namespace corv
