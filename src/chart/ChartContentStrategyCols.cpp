// A charted trading strategy's extra columns: when the strategy's number of outputs changes, its
// series gains the missing output columns as inputs of every chart page, or loses the surplus
// ones, with the chart's per-input lists kept parallel.

#include "chart/ChartDocument.h"

#include "chart/GraphSeriesObject.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

namespace corv {

namespace {

// References onto every output of the source of r, counted neither as a dependency nor as a
// chart link.
OutputList allOutputs(const std::shared_ptr<OutputObject>& r, double frequency)
{
    return OutputObjMod::GetOutputObjects(r->Source, r->GeneralNameFlag, -999, frequency);
}

} // namespace

void ChartDocument::zzz_AddTradingObjColumns(GraphSeriesObject& s)
{
    CORV_PROC("Graph_Window", "zzz_AddTradingObjColumns");
    const rt::Variant u = rt::Variant::fromString(s.uniquename);
    if (!data)
        err::raise(91);
    if (data->InputSourceType(u).toLong() != ObjType::kTradingStrategy)
        return;
    const int16_t have = s.dataclustercount();
    const int16_t want = data->InputSource(u)->Source->data()->numberoutputs();
    const int16_t pos = data->GetInputPosition(s.uniquename);
    if (have == want)
        return;

    QStringList names;
    QStringList uniques;
    // The names of the series' columns on the shown page, after its inputs changed.
    auto record = [&](const datacluster& c, const OutputList& L, int16_t count) {
        if (&c != data.get())
            return;
        for (int16_t k = 1; k <= count; ++k) {
            uniques << c.InputUniqueName(int16_t(pos + k - 1));
            names << L.item(k)->name();
        }
    };
    if (have < want) {
        int16_t n = 0;
        for (const auto& c : DataClusters) {
            const OutputList L = allOutputs(c->InputSources(rt::Variant::fromInteger(pos)), frequency);
            n = int16_t(L.count());
            for (int16_t k = have + 1; k <= n; ++k)
                c->AddInput(L.item(k), L.item(k)->name(), -1, int16_t(pos + k - 1));
            record(*c, L, n);
        }
        for (int16_t k = have; k < n; ++k) {
            InputPESubGraphs.add(InputPESubGraphs.item(pos), {}, pos);
            InputSubGraphs.add(InputSubGraphs.item(pos), {}, pos);
        }
    } else {
        for (const auto& c : DataClusters) {
            for (int16_t k = int16_t(pos + have - 1); k >= pos + want; --k)
                c->RemoveInput(rt::Variant::fromInteger(k));
            record(*c, allOutputs(c->InputSource(u), frequency), want);
        }
        for (int16_t k = int16_t(pos + have - 1); k >= pos + want; --k) {
            InputPESubGraphs.remove(k);
            InputSubGraphs.remove(k);
        }
    }
    s.zzz_SetupExtraCols(names, uniques);
}

} // namespace corv
