// Price and trading groups of the catalogue: several columns of one object offered as one input.

#include "chart/ChartDocument.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/PriceNames.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/TradingNodeParts.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

namespace corv {

namespace {

int16_t profitOf(const Node& n)
{
    const auto* p = dynamic_cast<const PredictionTradingParts*>(&n);
    return p ? p->profitflag() : 0;
}

bool usesStop(int16_t orderType) { return orderType == 2 || orderType == 4; }
bool usesLimit(int16_t orderType) { return orderType == 3 || orderType == 4; }

// Whether a strategy's single output o stays in the catalogue beside its trading group.
bool strategyKeeps(const TradeObject& t, int32_t o)
{
    switch (o) {
    case 2: case 3: case 4: case 6: case 9: case 11: case 14: return false;
    case 5: return t.LongEntryFlag && t.LongEntryCount > 0;
    case 7: return t.LongTrailingFlag && t.LongTrailingCount > 0;
    case 8: return t.LongExitFlag && t.LongExitCount > 0;
    case 10: return t.ShortEntryFlag && t.ShortEntryCount > 0;
    case 12: return t.ShortTrailingFlag && t.ShortTrailingCount > 0;
    case 13: return t.ShortExitFlag && t.ShortExitCount > 0;
    case 15: return usesStop(t.LongEntryOrderType);
    case 16: return usesLimit(t.LongEntryOrderType);
    case 17: return usesStop(t.LongExitOrderType);
    case 18: return usesLimit(t.LongExitOrderType);
    case 19: return usesStop(t.ShortEntryOrderType);
    case 20: return usesLimit(t.ShortEntryOrderType);
    case 21: return usesStop(t.ShortExitOrderType);
    case 22: return usesLimit(t.ShortExitOrderType);
    default: return true;
    }
}

} // namespace

void ChartDocument::zzz_GDCPriceExpand(int16_t dependency_flag)
{
    CORV_PROC("Graph_Window", "zzz_GDCPriceExpand");
    enum { kClose, kHigh, kLow, kOpen };
    int16_t pos[4] = {0, 0, 0, 0};
    int32_t S = 0;
    for (int16_t e = 1; e <= GDCCount; ++e) {
        const QString& n = GDCOutputNames[size_t(e)];
        const bool tests[4] = {QORTEX1::IsClose(n), QORTEX1::IsHigh(n), QORTEX1::IsLow(n), QORTEX1::IsOpen(n)};
        for (int role = 0; role < 4; ++role) {
            if (pos[role] != 0 || !tests[role])
                continue;
            if (S == 0)
                S = GDCSourceIds[1][size_t(e)];
            if (GDCSourceIds[1][size_t(e)] == S)
                pos[role] = e;
            break;
        }
    }
    if (!pos[kClose] || !pos[kHigh] || !pos[kLow])
        return;
    const int16_t k = pos[kOpen] ? 4 : 2;
    const size_t P = GDCOutObjs.front().size();
    GDCCount = int16_t(GDCCount + k);
    if (GDCCapacity < GDCCount)
        resizeCatalogue(GDCCount);
    // The page tables of the new entries 1..k keep the values of the former entries 1..k.
    for (int16_t e = GDCCount; e >= k + 1; --e)
        copyEntry(e, int16_t(e - k));
    for (int16_t& role : pos)
        if (role)
            role = int16_t(role + k);
    struct NewEntry {
        QString name, outputName;
        int16_t style;
    };
    std::vector<NewEntry> fresh;
    if (k == 4) {
        fresh.push_back({"Candlestick", "Candle", 3});
        fresh.push_back({"Open/High/Low/Close", "OHLC", 2});
    }
    fresh.push_back({"High/Low/Close", "HLC", 1});
    fresh.push_back({GDCNames[size_t(pos[kClose])], "HLC", 4});
    GDCOutObjs.insert(GDCOutObjs.begin(), size_t(k), CataloguePages{});
    for (int16_t e = 1; e <= k; ++e) {
        const auto& n = fresh[size_t(e - 1)];
        GDCNames[size_t(e)] = n.name;
        GDCOutputNames[size_t(e)] = n.outputName;
        GDCStyles[size_t(e)] = n.style;
        GDCSubgraphs[size_t(e)] = 0;
        GDCParentIndexes[size_t(e)] = 0;
        GDCClassifications[size_t(e)] = 1;
        GDCKinds[size_t(e)] = 1;
    }
    for (size_t p = 0; p < P; ++p) {
        for (int16_t e = 1; e <= k; ++e) {
            CatalogueItem g;
            g.isGroup = true;
            for (int role : {kClose, kHigh, kLow})
                g.group.push_back(OutputObjMod::DuplicateOutputObject(
                    GDCOutObjs[size_t(pos[role] - 1)][p].first(), dependency_flag));
            if (pos[kOpen]) {
                const auto& open = GDCOutObjs[size_t(pos[kOpen] - 1)][p];
                if (!open.unfilled())
                    g.group.push_back(OutputObjMod::DuplicateOutputObject(open.first(), dependency_flag));
            }
            GDCOutObjs[size_t(e - 1)].push_back(std::move(g));
        }
    }
    GDCKinds[size_t(pos[kClose])] = 3;
}

void ChartDocument::makeTradingGroup(int16_t e, int16_t f, int16_t N, int32_t P)
{
    const auto& r = GDCOutObjs[size_t(e - 1)].front();
    if (r.isGroup || !r.ref || !r.ref->Source)
        return;
    const Node& X = *r.ref->Source;
    const int32_t outnum = GDCSourceOutNums[1][size_t(e)];
    const bool strategy = X.Object_Type == ObjType::kTradingStrategy && outnum == 1;
    const int16_t profit = profitOf(X);
    const bool prediction = X.Object_Type == ObjType::kPrediction && outnum == 1 && profit != 0 && profit != 999;
    if (!strategy && !prediction)
        return;
    const int32_t S = GDCSourceIds[1][size_t(e)];
    const auto cluster = X.cluster();
    std::vector<int16_t> T(size_t(cluster ? cluster->numberoutputs() : 0) + 1, 0);
    int32_t m = 0;
    for (int16_t a = f; a <= N; ++a) {
        if (GDCSourceIds[1][size_t(a)] != S)
            continue;
        const int32_t o = GDCSourceOutNums[1][size_t(a)];
        if (o < 1 || size_t(o) >= T.size())
            continue;
        T[size_t(o)] = a;
        if (o > m && (strategy || o <= 14))
            m = o;
    }
    std::vector<CatalogueItem> groups;
    for (int32_t p = 1; p <= P; ++p) {
        CatalogueItem g;
        g.isGroup = true;
        for (int32_t o = 1; o <= m; ++o)
            if (T[size_t(o)] >= 1)
                g.group.push_back(GDCOutObjs[size_t(T[size_t(o)] - 1)][size_t(p - 1)].first());
        groups.push_back(std::move(g));
    }
    for (int32_t p = 1; p <= P; ++p)
        putItem(e, p, std::move(groups[size_t(p - 1)]));
    GDCKinds[size_t(e)] = 2;
    GDCStyles[size_t(e)] = 2;
}

bool ChartDocument::keepsTradingEntry(int16_t e) const
{
    const auto& r = GDCOutObjs[size_t(e - 1)].front();
    if (r.isGroup || !r.ref || !r.ref->Source)
        return true;
    const Node& X = *r.ref->Source;
    const int32_t o = GDCSourceOutNums[1][size_t(e)];
    if (const auto* t = dynamic_cast<const TradeObject*>(&X))
        return strategyKeeps(*t, o);
    if (X.Object_Type == ObjType::kPrediction && profitOf(X) != 0)
        return o >= 15;
    return true;
}

void ChartDocument::zzz_GDCTradingExpand(int16_t f)
{
    CORV_PROC("Graph_Window", "zzz_GDCTradingExpand");
    const int16_t N = int16_t(GDCOutObjs.size());
    if (f > N || N == 0)
        return;
    const int32_t P = int32_t(GDCOutObjs.front().size());
    for (int16_t e = f; e <= N; ++e)
        makeTradingGroup(e, f, N, P);
    for (int16_t e = N; e >= f; --e)
        if (!keepsTradingEntry(e))
            zzz_GDC2_RemoveObj(e);
}

} // namespace corv
