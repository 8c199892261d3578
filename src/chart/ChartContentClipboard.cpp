// The chart clipboard: copies of the selected series held by the chart itself (not the system
// clipboard). Paste makes every copied series a new series of the same chart on duplicates of
// the nodes behind it, each in a new subgraph at the bottom.

#include "chart/ChartDocument.h"

#include "chart/GraphSeriesObject.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/NameSuffix.h"
#include "core/rt/Convert.h"
#include "model/ColumnObject.h"
#include "model/Node.h"
#include "model/NodeDuplication.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

namespace corv {

void ChartDocument::EditCopy()
{
    CORV_PROC("Graph_Window", "EditCopy");
    for (ChartDocument* other : otherCharts())
        other->GraphClipBoard.clear();
    GraphClipBoard.clear();
    for (const auto& g : GraphSelections) {
        ChartClipEntry e;
        for (const auto& dc : DataClusters)
            e.pages.push_back(g->GetOutObjsFromDataCluster(dc));
        e.DesiredLineType = g->DesiredLineType;
        e.LineColor = g->LineColor;
        auto& c = e.colouring;
        c.IncreasingDecreasingColors = g->IncreasingDecreasingColors;
        c.IncreasingColor = g->IncreasingColor;
        c.DecreasingColor = g->DecreasingColor;
        c.UpperLowerRangeColors = g->UpperLowerRangeColors;
        c.UpperRangeColor = g->UpperRangeColor;
        c.UpperRangeValue = g->UpperRangeValue;
        c.LowerRangeColor = g->LowerRangeColor;
        c.LowerRangevalue = g->LowerRangevalue;
        GraphClipBoard.push_back(std::move(e));
    }
    menu_update();
}

void ChartDocument::EditCut()
{
    EditCopy();
    EditDelete();
}

std::vector<std::shared_ptr<OutputObject>> ChartDocument::pastePage(
    const std::vector<std::shared_ptr<OutputObject>>& p, bool notLast, const QString& suffix)
{
    auto& current = QORTEX1::globals().CurrentChart;
    current = chartObject();
    const auto& first = p.front();
    const auto copy =
        std::dynamic_pointer_cast<Node>(ObjectModule::ObjectDuplicate(first->Source, data, notLast));
    const OutputList L = OutputObjMod::GetOutputObjects(copy, first->GeneralNameFlag, 0, frequency);
    if (!suffix.isEmpty()) {
        for (const auto& o : L) {
            const QString renamed = QORTEX1::SetExtraText(o->col->name, suffix);
            o->col->name = renamed;
            o->ColumnName = renamed;
            o->NullColumnName = renamed;
        }
    }
    for (const auto& o : L) {
        if (auto* strategy = dynamic_cast<TradeObject*>(o->Source.get())) {
            strategy->IntegratedTrades_Clear();
            strategy->ActiveTradingFlag = false;
        }
    }
    std::vector<std::shared_ptr<OutputObject>> Q;
    for (const auto& o : p) {
        const int16_t q = OutputObjMod::GetOutputObjPosition(o, frequency);
        if (q > 0)
            Q.push_back(L.item(q));
        else
            Q.push_back(std::dynamic_pointer_cast<OutputObject>(ObjectModule::ObjectDuplicate(o, data, false)));
    }
    current = nullptr;
    return Q;
}

void ChartDocument::EditPaste()
{
    CORV_PROC("Graph_Window", "EditPaste");
    err::TitleScope title(QStringLiteral("GraphWin EditPaste"));
    const auto entries = GraphClipBoard;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ChartClipEntry& e = entries[i];
        if (e.pages.empty() || e.pages.front().empty())
            continue;
        const auto& s = e.pages.front().front()->Source;
        QString suffix;
        if (s && s->Object_Type == ObjType::kPrediction) {
            const int16_t n = data->GetUniqueObjectNumber(ObjType::kPrediction, s->name);
            if (n >= 2)
                suffix = QStringLiteral(" #") + rt::CStr(double(n));
        }
        SeriesOutputs P;
        for (size_t j = 0; j < e.pages.size(); ++j)
            P.push_back(pastePage(e.pages[j], j + 1 < e.pages.size(), suffix));
        title.set(QStringLiteral("GraphWin EditPaste #2"));
        ChartAddArgs args;
        args.formatflag = i + 1 == entries.size() ? -1 : 0;
        args.style = e.DesiredLineType;
        args.color = e.LineColor;
        args.trendGiven = args.rangeGiven = true;
        args.colouring = e.colouring; // both gradients off, no bars
        Add(P, args);
        title.set(QStringLiteral("GraphWin EditPaste #3"));
        if (!suffix.isEmpty())
            zzz_graph_OBJ_RefreshNames(true);
    }
    GraphClipBoard.clear();
}

} // namespace corv
