// Catalogue upkeep between builds: the entries of chart lines added, deleted and modified, and
// the running wizard's own inputs for the length of one request.

#include "chart/ChartDocument.h"

#include "core/err/ProcFrame.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/TradingNodeParts.h"
#include "model/datacluster.h"

namespace corv {

namespace {

// The copy number ending of a column name: from the character before a final "#" followed only
// by digits to the end; empty when another character comes first.
QString copySuffix(const QString& name)
{
    for (int i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == QLatin1Char('#'))
            return name.mid(std::max(0, i - 1));
        if (!c.isDigit())
            return {};
    }
    return {};
}

} // namespace

void ChartDocument::zzz_GDC2_RemoveObj(int16_t e)
{
    --GDCCount;
    for (int16_t i = e; i <= GDCCount; ++i)
        copyEntry(i, int16_t(i + 1));
    GDCOutObjs.erase(GDCOutObjs.begin() + (e - 1));
}

void ChartDocument::zzz_GDC2_AddGraphLine(int16_t j)
{
    CORV_PROC("Graph_Window", "zzz_GDC2_AddGraphLine");
    const int16_t former = GDCCount;
    for (int32_t p = 1; p <= DataClusters.count(); ++p) {
        const auto& dc = DataClusters.item(p);
        const auto R = dc->InputSources(rt::Variant::fromLong(j));
        const auto X = R->Source;
        const int16_t t = X->Object_Type;
        const auto& file = Files.item(p);
        const OutputList O = OutputObjMod::GetOutputObjects(X, R->GeneralNameFlag, -999, frequency);
        if (t == ObjType::kPrediction || t == ObjType::kTradingStrategy) {
            const QString suffix = copySuffix(R->ColumnName);
            if (!suffix.isEmpty())
                for (const auto& o : O)
                    if (!o->ColumnName.endsWith(suffix))
                        o->ColumnName += suffix;
        }
        const int16_t slot = InputPESubGraphs.count() >= j && InputPESubGraphs.item(j) > 0
                                 ? InputPESubGraphs.item(j)
                                 : (InputSubGraphs.count() >= j ? InputSubGraphs.item(j) : int16_t(0));
        for (int32_t n = 1; n <= O.count(); ++n) {
            const auto& o = O.item(n);
            if (o->NullColumnName == R->NullColumnName) {
                if (o->ColumnName != R->ColumnName)
                    o->ColumnName = R->ColumnName;
                zzz_GDCAdd(p, o, dc->InputName(j), slot, X->uniqueid, t, n, 3, j);
            } else if (X->uniqueid != file->uniqueid) {
                zzz_GDCAdd(p, o, o->name(), 0, X->uniqueid, t, n, 4, j);
            }
        }
        if (t == ObjType::kDataFile || t == ObjType::kMergedInstrument)
            continue;
        const OutputList I = OutputObjMod::GetInputObjects(X, -999);
        int32_t keep = I.count();
        if (t == ObjType::kPrediction) {
            // A prediction's trading price inputs and its bid and ask come last.
            if (const auto* pred = dynamic_cast<const PredictionTradingParts*>(X.get()))
                for (int16_t index : {pred->OpenPriceIndex(), pred->LowPriceIndex(), pred->HighPriceIndex(),
                                      pred->PriceIndex()})
                    if (index > 0)
                        --keep;
            keep -= 2;
        }
        for (int32_t k = 1; k <= keep; ++k) {
            const auto& r = I.item(k);
            const auto& s = r->Source;
            if (!s || s->uniqueid == file->uniqueid || s->Object_Type == ObjType::kSyntheticInstrument ||
                s->Object_Type == ObjType::kTradingStrategy || s->Object_Type == ObjType::kPrediction)
                continue;
            zzz_GDCAdd(p, r, r->name(), 0, s->uniqueid, s->Object_Type, OutputObjMod::GetOutputObjPosition(r, frequency),
                       5, j);
        }
    }
    if (GDCCount > former) {
        zzz_GDCFillEmpty(int16_t(former + 1), 0);
        zzz_GDCTradingExpand(int16_t(former + 1));
    }
}

void ChartDocument::zzz_GDC2_RemoveGraphLine(const QString& uniquename, int16_t gridcount)
{
    CORV_PROC("Graph_Window", "zzz_GDC2_RemoveGraphLine");
    int16_t j = 0;
    for (int16_t i = 1; i <= data->NumberInputs() && j == 0; ++i)
        if (data->InputUniqueName(i) == uniquename)
            j = i;
    if (j == 0)
        return;
    for (int16_t e = GDCCount; e >= 1; --e)
        if (GDCParentIndexes[size_t(e)] == j)
            zzz_GDC2_RemoveObj(e);
    for (int16_t e = 1; e <= GDCCount; ++e)
        if (GDCParentIndexes[size_t(e)] > j)
            GDCParentIndexes[size_t(e)] = int16_t(GDCParentIndexes[size_t(e)] - gridcount);
}

void ChartDocument::zzz_GDC2_Modified_Source(int32_t gdcsourceid1)
{
    CORV_PROC("Graph_Window", "zzz_GDC2_Modified_Source");
    std::vector<int16_t> parents;
    for (int16_t e = 1; e <= GDCCount; ++e)
        if (GDCClassifications[size_t(e)] == 3 && GDCSourceIds[1][size_t(e)] == gdcsourceid1)
            parents.push_back(GDCParentIndexes[size_t(e)]);
    for (int16_t j : parents)
        for (int16_t e = GDCCount; e >= 1; --e)
            if (GDCParentIndexes[size_t(e)] == j)
                zzz_GDC2_RemoveObj(e);
    for (int16_t j : parents)
        zzz_GDC2_AddGraphLine(j);
}

void ChartDocument::zzz_GDC2_AddWizardInputs(int16_t parentindex)
{
    CORV_PROC("Graph_Window", "zzz_GDC2_AddWizardInputs");
    const int32_t pages = DataClusters.count();
    for (int32_t p = 1; p <= pages; ++p) {
        if (GDCTradingAction == -1)
            zzz_GDCNewInst(p);
        for (const auto& W : *wizardinputcollection) {
            if (W.empty())
                continue;
            std::shared_ptr<OutputObject> r;
            if (W.size() == 1) {
                r = W.front();
            } else {
                const int32_t last = std::min<int32_t>({20, pages, int32_t(W.size())});
                bool same = true;
                for (int32_t k = 2; k <= last && same; ++k)
                    same = W[size_t(k - 1)]->name() == W.front()->name();
                if (!same || size_t(p) > W.size())
                    continue;
                r = W[size_t(p - 1)];
            }
            const auto& s = r->Source;
            zzz_GDCAdd(p, r, r->name(), 0, s ? s->uniqueid : 0, s ? s->Object_Type : int16_t(0),
                       OutputObjMod::GetOutputObjPosition(r, frequency), 8, parentindex);
        }
    }
}

void ChartDocument::zzz_GDC2_RemoveWizardInputs()
{
    for (int16_t e = GDCCount; e >= 1; --e)
        if (GDCClassifications[size_t(e)] == 8)
            zzz_GDC2_RemoveObj(e);
}

} // namespace corv
