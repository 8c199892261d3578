// The chart data catalogue: everything on the chart that a wizard may take as an input, one
// entry per named data series with the reference that delivers it on every chart page. Its
// build from scratch, the page slots of a new page, and the filtered answer given to wizards.

#include "chart/ChartDocument.h"

#include "chart/GraphSeriesObject.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

namespace corv {

namespace {

constexpr int16_t kUncounted = -999;

} // namespace

void ChartDocument::resizeCatalogue(int16_t capacity)
{
    const size_t n = size_t(capacity) + 1;
    GDCCapacity = capacity;
    GDCNames.resize(n);
    GDCOutputNames.resize(n);
    GDCStyles.resize(n);
    GDCSubgraphs.resize(n);
    GDCParentIndexes.resize(n);
    GDCClassifications.resize(n);
    GDCKinds.resize(n);
    // Pages new to the tables stand for no node in the entries made so far.
    const size_t pages = size_t(GDCNumInst) + 1;
    const size_t known = GDCSourceIds.size();
    GDCSourceIds.resize(pages, std::vector<int32_t>(n, -1));
    GDCSourceOutNums.resize(pages, std::vector<int32_t>(n, -1));
    for (size_t p = 0; p < pages; ++p) {
        GDCSourceIds[p].resize(n, p < known ? 0 : -1);
        GDCSourceOutNums[p].resize(n, p < known ? 0 : -1);
    }
}

void ChartDocument::copyEntry(int16_t to, int16_t from)
{
    const size_t t = size_t(to), f = size_t(from);
    GDCNames[t] = GDCNames[f];
    GDCOutputNames[t] = GDCOutputNames[f];
    GDCStyles[t] = GDCStyles[f];
    GDCSubgraphs[t] = GDCSubgraphs[f];
    GDCParentIndexes[t] = GDCParentIndexes[f];
    GDCClassifications[t] = GDCClassifications[f];
    GDCKinds[t] = GDCKinds[f];
    for (int32_t p = 1; p <= GDCNumInst; ++p) {
        GDCSourceIds[size_t(p)][t] = GDCSourceIds[size_t(p)][f];
        GDCSourceOutNums[size_t(p)][t] = GDCSourceOutNums[size_t(p)][f];
    }
}

void ChartDocument::putItem(int16_t entry, int32_t page, CatalogueItem item)
{
    auto& pages = GDCOutObjs[size_t(entry - 1)];
    if (int32_t(pages.size()) < page)
        pages.resize(size_t(page));
    pages[size_t(page - 1)] = std::move(item);
}

void ChartDocument::GetDataCollection_Init()
{
    CORV_PROC("Graph_Window", "GetDataCollection_Init");
    if (Files.isEmpty())
        return;
    GDCCount = 0;
    GDCNumInst = int16_t(DataClusters.count());
    GDCOutObjs.clear();
    GDCNames.clear();
    GDCOutputNames.clear();
    GDCStyles.clear();
    GDCSubgraphs.clear();
    GDCParentIndexes.clear();
    GDCClassifications.clear();
    GDCKinds.clear();
    GDCSourceIds.clear();
    GDCSourceOutNums.clear();
    resizeCatalogue(20);
    for (int32_t inst = 1; inst <= GDCNumInst; ++inst) {
        zzz_GDCNewInst(inst);
        const auto& file = Files.item(inst);
        const OutputList refs = OutputObjMod::GetOutputObjects(file, -1, kUncounted, frequency);
        for (int32_t k = 1; k <= refs.count(); ++k) {
            const auto& r = refs.item(k);
            zzz_GDCAdd(inst, r, r->name(), 0, file->uniqueid, file->Object_Type, k, 1, 0);
        }
    }
    const auto& first = DataClusters.item(1);
    for (int16_t j = 1; j <= first->NumberInputs(); ++j) {
        const QString unique = data->InputUniqueName(j);
        for (const auto& s : series) {
            if (s->uniquename == unique) {
                zzz_GDC2_AddGraphLine(j);
                break;
            }
        }
    }
    zzz_GDCFillEmpty(1, kUncounted);
    zzz_GDCPriceExpand(kUncounted);
    zzz_GDCTradingExpand(1);
}

void ChartDocument::zzz_GDCNewInst(int32_t inst)
{
    if (GDCOutObjs.empty() || inst <= int32_t(GDCOutObjs.front().size()))
        return;
    for (auto& pages : GDCOutObjs)
        pages.emplace_back();
}

bool ChartDocument::offeredByKind(int16_t i, int16_t GraphPatternsFlag) const
{
    const int16_t kind = GDCKinds[size_t(i)];
    const bool walkforwards = QORTEX1::globals().ListWalkforwards != 0;
    if (kind == 6)
        return false;
    if ((kind == 1 && GraphPatternsFlag == 0) || (kind == 3 && GraphPatternsFlag != 0))
        return false;
    if (kind == 2 ? GDCTradingAction == 0 : GDCTradingAction == -1)
        return false;
    switch (kind) {
    case 4: return GDCUseFuturePrediction != 1;
    case 7: return GDCUseFuturePrediction != 1 && walkforwards;
    case 5: return GDCUseFuturePrediction != 0;
    case 8: return GDCUseFuturePrediction != 0 && walkforwards;
    default: return true;
    }
}

bool ChartDocument::duplicateName(int16_t i, const DataCollection& out, const std::vector<int32_t>& S) const
{
    const int16_t kind = GDCKinds[size_t(i)];
    const auto& page1 = GDCOutObjs[size_t(i - 1)].front();
    for (int k = 0; k < out.datanames.size(); ++k) {
        if (out.datanames[k] != GDCNames[size_t(i)])
            continue;
        if (S[size_t(k)] == GDCSourceIds[1][size_t(i)])
            return true;
        if (kind != 1 && kind != 2 && page1.ref && page1.ref->Source &&
            page1.ref->Source->Object_Type == ObjType::kIndicator)
            return true;
    }
    return false;
}

std::vector<std::vector<int32_t>> ChartDocument::circularLists() const
{
    std::vector<std::vector<int32_t>> L;
    if (GDCCircularTradingInputCheck == 0) {
        L.push_back(GDCCircularUniqueIds);
        return L;
    }
    const int32_t edited = GDCCircularUniqueIds.empty() ? 0 : GDCCircularUniqueIds.front();
    for (int16_t e = 1; e <= GDCCount; ++e) {
        const auto& r = GDCOutObjs[size_t(e - 1)].front().first();
        if (!r || !r->Source || r->Source->Object_Type != ObjType::kTradingStrategy || r->Source->uniqueid == edited)
            continue;
        bool listed = false;
        for (const auto& m : L)
            listed = listed || (!m.empty() && m.front() == r->Source->uniqueid);
        if (listed)
            continue;
        std::vector<int32_t> M;
        bool any = false;
        for (int32_t p = 1; p <= GDCNumInst; ++p) {
            const auto& rp = GDCOutObjs[size_t(e - 1)][size_t(p - 1)].first();
            const int32_t target = size_t(p) <= GDCCircularUniqueIds.size() ? GDCCircularUniqueIds[size_t(p - 1)] : 0;
            const bool depends =
                rp && rp->OBJ_FamilyTreeSearch(1, target, ObjectModule::NewFamilyTreeSearchId(), {}) == -1;
            M.push_back(depends && rp->Source ? rp->Source->uniqueid : 0);
            any = any || depends;
        }
        if (any)
            L.push_back(std::move(M));
    }
    return L;
}

bool ChartDocument::circularInput(int16_t i, const std::vector<std::vector<int32_t>>& L) const
{
    for (const auto& list : L) {
        for (int32_t p = 1; p <= GDCNumInst && size_t(p) <= list.size(); ++p) {
            const auto& r = GDCOutObjs[size_t(i - 1)][size_t(p - 1)].first();
            if (r && r->OBJ_FamilyTreeSearch(1, list[size_t(p - 1)], ObjectModule::NewFamilyTreeSearchId(), {}) == -1)
                return true;
        }
    }
    return false;
}

DataCollection ChartDocument::GetDataCollection(int16_t GraphPatternsFlag)
{
    CORV_PROC("Graph_Window", "GetDataCollection");
    const int16_t wizardParent = int16_t(data->NumberInputs() + 1);
    if (wizardinputcollection && !wizardinputcollection->empty()) {
        const int16_t before = GDCCount;
        zzz_GDC2_AddWizardInputs(wizardParent);
        if (GDCCount > before) {
            zzz_GDCFillEmpty(int16_t(before + 1), kUncounted);
            zzz_GDCTradingExpand(int16_t(before + 1));
        }
    }
    for (int16_t i = 1; i <= GDCCount; ++i)
        GDCSubgraphs[size_t(i)] = 0;
    // Names and subgraphs of the chart series' entries follow the pages' inputs.
    const auto seriesSlot = [this](int16_t n, int16_t current) {
        if (InputPESubGraphs.count() >= n && n >= 1 && InputPESubGraphs.item(n) >= 1)
            return InputSubGraphs.item(n);
        return current;
    };
    for (int16_t i = 1; i <= GDCCount; ++i) {
        if (GDCClassifications[size_t(i)] == 3)
            continue;
        for (int16_t j = 1; j <= GDCCount; ++j) {
            if (GDCClassifications[size_t(j)] == 3 && GDCNames[size_t(j)] == GDCNames[size_t(i)]) {
                const int16_t n = GDCParentIndexes[size_t(j)];
                GDCNames[size_t(i)] = data->InputName(n);
                GDCSubgraphs[size_t(i)] = seriesSlot(n, GDCSubgraphs[size_t(i)]);
                break;
            }
        }
    }
    for (int16_t i = 1; i <= GDCCount; ++i) {
        if (GDCClassifications[size_t(i)] != 3)
            continue;
        const int16_t n = GDCParentIndexes[size_t(i)];
        GDCNames[size_t(i)] = data->InputName(n);
        GDCSubgraphs[size_t(i)] = seriesSlot(n, GDCSubgraphs[size_t(i)]);
    }
    const auto L = GDCCircularInputCheck ? circularLists() : std::vector<std::vector<int32_t>>{};

    DataCollection out;
    std::vector<int32_t> S;
    for (int16_t p = 0; p <= wizardParent; ++p) {
        for (int16_t i = 1; i <= GDCCount; ++i) {
            if (GDCParentIndexes[size_t(i)] != p || !offeredByKind(i, GraphPatternsFlag) || duplicateName(i, out, S))
                continue;
            if (GDCCircularInputCheck && circularInput(i, L))
                continue;
            const auto& pages = GDCOutObjs[size_t(i - 1)];
            out.dataoutobjs.emplace_back(pages.begin(), pages.begin() + std::min<size_t>(pages.size(), GDCNumInst));
            S.push_back(GDCSourceIds[1][size_t(i)]);
            out.datasubgraphs.push_back(GDCSubgraphs[size_t(i)]);
            out.datastyles.push_back(GDCStyles[size_t(i)]);
            out.datanames << GDCNames[size_t(i)];
        }
    }
    if (wizardinputcollection)
        zzz_GDC2_RemoveWizardInputs();
    return out;
}

std::vector<std::shared_ptr<OutputObject>> ChartDocument::GetDateCollection(int16_t dependency_flag)
{
    CORV_PROC("Graph_Window", "GetDateCollection");
    std::vector<std::shared_ptr<OutputObject>> out;
    for (const auto& f : Files)
        out.push_back(OutputObjMod::GetDateOutputObj(f, -1, dependency_flag, frequency));
    return out;
}

} // namespace corv
