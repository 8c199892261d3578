// Subgraph moves and subgraph slots: the subgraph numbers of series, drawings and page inputs
// and the slots' settings objects change together.

#include "chart/ChartDocument.h"

#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphUserAnnotation.h"
#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/datacluster.h"

namespace corv {

namespace {

// The first input of the shown page whose column has the unique name; 0 when none.
int32_t firstInputOf(const datacluster& dc, const QString& uniquename)
{
    for (int16_t i = 1; i <= dc.NumberInputs(); ++i)
        if (dc.InputUniqueName(i) == uniquename)
            return i;
    return 0;
}

void replaceEntries(rt::KeyedList<int16_t>& list, int32_t p, int16_t gridcount, int16_t value)
{
    for (int32_t k = 0; k < gridcount && p + k <= list.count(); ++k)
        list.item(p + k) = value;
}

} // namespace

void ChartDocument::zz_ChangeGraphLineSubgraph(const QString& uniquename, int16_t gridcount, int16_t newsubgraph)
{
    CORV_PROC("Graph_Window", "zz_ChangeGraphLineSubgraph");
    if (const int32_t p = data ? firstInputOf(*data, uniquename) : 0)
        replaceEntries(InputSubGraphs, p, gridcount, newsubgraph);
}

void ChartDocument::zz_ChangeGraphLinePESubgraph(const QString& uniquename, int16_t gridcount, int16_t newPEsubgraph)
{
    CORV_PROC("Graph_Window", "zz_ChangeGraphLinePESubgraph");
    if (const int32_t p = data ? firstInputOf(*data, uniquename) : 0)
        replaceEntries(InputPESubGraphs, p, gridcount, newPEsubgraph);
}

void ChartDocument::zz_RemoveGraphLineSubgraph(const QString& uniquename, int16_t gridcount)
{
    CORV_PROC("Graph_Window", "zz_RemoveGraphLineSubgraph");
    const int32_t p = data ? firstInputOf(*data, uniquename) : 0;
    if (p == 0)
        return;
    int16_t s = 0;
    for (int32_t k = gridcount - 1; k >= 0; --k) {
        if (p + k > InputSubGraphs.count())
            continue;
        s = InputSubGraphs.item(p + k);
        InputSubGraphs.remove(p + k);
        InputPESubGraphs.remove(p + k);
    }
    for (int16_t v : InputSubGraphs)
        if (v == s)
            return;
    for (int32_t i = 1; i <= InputSubGraphs.count(); ++i)
        if (InputSubGraphs.item(i) > s)
            --InputSubGraphs.item(i);
}

void ChartDocument::zzz_Add_Remove_Subgraphs(int16_t subgraph, int16_t shiftamount)
{
    CORV_PROC("Graph_Window", "zzz_Add_Remove_Subgraphs");
    if (NumberSubGraphs < subgraph && shiftamount == 1) {
        ++NumberSubGraphs;
        GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        return;
    }
    NumberSubGraphs = int16_t(NumberSubGraphs + shiftamount);
    for (const auto& s : series)
        if (s->Subgraph >= subgraph)
            s->Subgraph = int16_t(s->Subgraph + shiftamount);
    for (int32_t i = 1; i <= InputSubGraphs.count(); ++i)
        if (InputSubGraphs.item(i) >= subgraph)
            InputSubGraphs.item(i) = int16_t(InputSubGraphs.item(i) + shiftamount);
    for (const auto& a : UserAnnotations)
        if (a->Subgraph >= subgraph)
            a->Subgraph = int16_t(a->Subgraph + shiftamount);
    if (shiftamount == 1) {
        if (GraphSubgraphs.count() < subgraph)
            GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>());
        else
            GraphSubgraphs.add(std::make_shared<GraphSubgraphObject>(), {}, int32_t(subgraph));
    } else if (subgraph >= 1 && subgraph <= GraphSubgraphs.count()) {
        GraphSubgraphs.remove(int32_t(subgraph));
    }
}

std::vector<std::shared_ptr<GraphSubgraphObject>> ChartDocument::GetVisibleSubGraphObjs() const
{
    std::vector<std::shared_ptr<GraphSubgraphObject>> out;
    for (int16_t s = 1; s <= NumberSubGraphs; ++s)
        if (size_t(s) < VisibleSubGraphs.size() && VisibleSubGraphs[size_t(s)] != 0 && s <= GraphSubgraphs.count())
            out.push_back(GraphSubgraphs.item(s));
    return out;
}

} // namespace corv
