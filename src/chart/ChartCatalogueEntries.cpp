// Catalogue entries: recording one reference of one chart page (joining the entry of the same
// series or appending one), completing entries on every page, and refreshing entry names.

#include "chart/ChartDocument.h"

#include "core/err/ProcFrame.h"
#include "model/Node.h"
#include "model/NodeDuplication.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/TradingNodeParts.h"
#include "model/datacluster.h"

#include <algorithm>

namespace corv {

namespace {

// The filter kind of a prediction's output by its number.
int16_t predictionKind(const Node& source, int32_t outnum)
{
    if (outnum >= 19 && outnum <= 22)
        return outnum % 2 ? 4 : 5;
    if (outnum >= 23)
        return outnum % 2 ? 7 : 8;
    const auto* p = dynamic_cast<const PredictionTradingParts*>(&source);
    const int16_t profit = p ? p->profitflag() : 0;
    if (profit == 0 || profit == 999)
        return 6;
    if ((outnum == 15 || outnum == 16) && !p->BuyLongFlag())
        return 6;
    if ((outnum == 17 || outnum == 18) && !p->SellShortFlag())
        return 6;
    return 0;
}

} // namespace

void ChartDocument::zzz_GDCAdd(int32_t inst, const std::shared_ptr<OutputObject>& outobj, const QString& name,
                               int16_t Subgraph, int32_t sourceid, int16_t sourceobjecttype, int32_t sourceoutnum,
                               int16_t classification, int16_t parentindex)
{
    const QString R = outobj->name();
    // A page beyond the page tables (a catalogue not built since the page came) gets its rows.
    if (size_t(inst) >= GDCSourceIds.size()) {
        GDCNumInst = int16_t(std::max<int32_t>(GDCNumInst, inst));
        resizeCatalogue(std::max<int16_t>(GDCCapacity, 20));
    }
    auto& ids = GDCSourceIds[size_t(inst)];
    auto& outs = GDCSourceOutNums[size_t(inst)];
    for (int16_t e = GDCCount; e >= 1; --e) {
        const size_t x = size_t(e);
        if (name == GDCNames[x] || R == GDCOutputNames[x]) {
            if (ids[x] != -1)
                continue;
            ids[x] = sourceid;
            outs[x] = sourceoutnum;
            if (name != GDCNames[x] && name != GDCOutputNames[x])
                GDCNames[x] = name;
            if (GDCSubgraphs[x] == 0 && Subgraph > 0)
                GDCSubgraphs[x] = Subgraph;
            putItem(e, inst, CatalogueItem{outobj, {}, false});
            return;
        }
        if (ids[x] == sourceid && outs[x] == sourceoutnum) {
            if (outobj->ColumnName != outobj->NullColumnName)
                GDCNames[x] = outobj->ColumnName;
            if (GDCSubgraphs[x] == 0 && Subgraph > 0)
                GDCSubgraphs[x] = Subgraph;
            return;
        }
    }
    const int16_t n = int16_t(GDCCount + 1);
    if (n > GDCCapacity)
        resizeCatalogue(int16_t(GDCCapacity * 2));
    GDCCount = n;
    const size_t x = size_t(n);
    GDCNames[x] = name;
    GDCSubgraphs[x] = Subgraph;
    GDCParentIndexes[x] = parentindex;
    GDCClassifications[x] = classification;
    GDCKinds[x] = 0;
    if (sourceobjecttype == ObjType::kPrediction && outobj->Source)
        GDCKinds[x] = predictionKind(*outobj->Source, sourceoutnum);
    GDCOutputNames[x] = R;
    GDCStyles[x] = outobj->ColumnName.toUpper() == QLatin1String("VOLUME") ? 6 : 4;
    for (int32_t p = 1; p <= GDCNumInst; ++p) {
        GDCSourceIds[size_t(p)][x] = -1;
        GDCSourceOutNums[size_t(p)][x] = -1;
    }
    ids[x] = sourceid;
    outs[x] = sourceoutnum;
    size_t c = GDCOutObjs.empty() ? size_t(inst) : GDCOutObjs.front().size();
    if (c < size_t(inst))
        c = size_t(inst);
    GDCOutObjs.emplace_back(c);
    putItem(n, inst, CatalogueItem{outobj, {}, false});
}

void ChartDocument::zzz_GDCFillEmpty(int16_t startindex, int16_t dependency_flag)
{
    CORV_PROC("Graph_Window", "zzz_GDCFillEmpty");
    if (GDCOutObjs.empty())
        return;
    // Indicators present on page 1 are copied onto the pages that lack them; indicator entries
    // absent from page 1 go.
    for (int16_t e = GDCCount; e >= startindex; --e) {
        const size_t x = size_t(e);
        int32_t f = 0;
        bool gap = false;
        for (int32_t p = 1; p <= GDCNumInst; ++p) {
            if (GDCSourceOutNums[size_t(p)][x] == -1)
                gap = true;
            else if (f == 0)
                f = p;
        }
        if (!gap || f == 0)
            continue;
        const auto& ref = GDCOutObjs[x - 1][size_t(f - 1)].first();
        if (!ref || !ref->Source || ref->Source->Object_Type != ObjType::kIndicator)
            continue;
        if (f > 1) {
            zzz_GDC2_RemoveObj(e);
            continue;
        }
        for (int32_t p = 2; p <= GDCNumInst; ++p) {
            if (GDCSourceOutNums[size_t(p)][x] != -1)
                continue;
            auto copy = std::make_shared<OutputObject>();
            ObjectModule::GetFileTranspose(ref, copy, Files.item(1), Files.item(p));
            putItem(e, p, CatalogueItem{copy, {}, false});
            GDCSourceOutNums[size_t(p)][x] = GDCSourceOutNums[1][x];
            GDCSourceIds[size_t(p)][x] = GDCSourceIds[1][x];
        }
    }
    // Every other gap gets an empty reference named after the entry.
    for (int32_t p = 1; p <= GDCNumInst; ++p) {
        bool gap = false;
        for (int16_t e = startindex; e <= GDCCount && !gap; ++e)
            gap = GDCSourceOutNums[size_t(p)][size_t(e)] == -1;
        if (!gap)
            continue;
        std::shared_ptr<OutputObject> tpl;
        for (int16_t e = startindex; e <= GDCCount && !tpl; ++e) {
            if (GDCSourceOutNums[size_t(p)][size_t(e)] != -1 && GDCClassifications[size_t(e)] == 1)
                tpl = GDCOutObjs[size_t(e - 1)][size_t(p - 1)].first();
        }
        if (!tpl) {
            tpl = std::make_shared<OutputObject>();
            tpl->dependency_flag = -999;
            tpl->Source = Files.item(p);
            tpl->SourceFlag = true;
        }
        for (int16_t e = startindex; e <= GDCCount; ++e) {
            if (GDCSourceOutNums[size_t(p)][size_t(e)] != -1)
                continue;
            auto copy = OutputObjMod::DuplicateOutputObject(tpl, dependency_flag);
            copy->col.reset();
            copy->ColFlag = false;
            copy->NullColumnName = GDCNames[size_t(e)];
            copy->ColumnName = GDCNames[size_t(e)];
            copy->NullColumnfrequency = frequency;
            putItem(e, p, CatalogueItem{copy, {}, false});
        }
    }
}

void ChartDocument::zzz_GDCRefreshNames(int32_t refreshnameid)
{
    for (int16_t i = 1; i <= GDCCount; ++i) {
        const int16_t kind = GDCKinds[size_t(i)];
        if (kind == 1)
            continue;
        auto& pages = GDCOutObjs[size_t(i - 1)];
        for (auto& item : pages) {
            if (item.isGroup) {
                for (auto& r : item.group)
                    r->OBJ_RefreshNames(refreshnameid);
            } else if (item.ref) {
                item.ref->OBJ_RefreshNames(refreshnameid);
            }
        }
        if (const auto& r = pages.front().first())
            GDCNames[size_t(i)] = r->name();
    }
}

} // namespace corv
