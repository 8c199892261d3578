// Synthetic instrument: computing the bars and relaying real-time updates.

#include "data/HedgeObject.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"

#include <algorithm>
#include <array>

namespace corv {

namespace {

// An input counts as missing only when it holds the marker exactly.
constexpr float kM = kMissingFloat;
constexpr int32_t kVolume = 5;
// Rows computed together, so that each step of an output runs over a block of rows.
constexpr int32_t kBlock = 256;

} // namespace

void HedgeObject::buildPlan()
{
    plan_.assign(size_t(numoutputs), {});
    const int32_t terms = int32_t(multiplier.size());
    for (int32_t m = 1; m <= numoutputs; ++m) {
        auto& steps = plan_[size_t(m - 1)];
        int32_t count = 1;
        for (int32_t j = 1; j <= numinputs; ++j) {
            if (inputmap[size_t(j - 1)] != m)
                continue;
            Step s;
            s.input = j - 1;
            if (m != kVolume) {
                // The k-th input of an output takes term k's values; inputs past the last term
                // (a series with two columns of one kind) are added as they stand.
                if (count <= terms) {
                    s.mult = multiplier[size_t(count - 1)];
                    s.division = divisionflag[size_t(count - 1)] != 0;
                }
                ++count;
            }
            steps.push_back(s);
        }
    }
}

// Each output is the first additive group of its terms divided by the second, that by the third
// and so on; a missing input or a divisor group summing to 0 makes it missing. All arithmetic
// is single precision. The steps of an output are the same for every row, so each runs as one
// branch-free pass over a block of rows.
void HedgeObject::computeRows(const float* const* in, float* const* out, int32_t rows) const
{
    std::array<float, kBlock> sum, numerator;
    std::array<uint8_t, kBlock> numeratorflag, dead;
    for (int32_t r0 = 0; r0 < rows; r0 += kBlock) {
        const int32_t n = std::min(kBlock, rows - r0);
        for (int32_t m = 1; m <= numoutputs; ++m) {
            std::fill_n(sum.begin(), n, 0.0f);
            std::fill_n(numerator.begin(), n, 0.0f);
            std::fill_n(numeratorflag.begin(), n, uint8_t(0));
            std::fill_n(dead.begin(), n, uint8_t(0));
            for (const Step& s : plan_[size_t(m - 1)]) {
                const float* x = in[s.input] + r0;
                const float mult = s.mult;
                if (m == kVolume) {
                    for (int32_t r = 0; r < n; ++r) {
                        const bool miss = x[r] == kM;
                        const float v = miss ? kM : sum[r] + x[r];
                        sum[r] = dead[r] ? sum[r] : v;
                        dead[r] = uint8_t(dead[r] | miss);
                    }
                } else if (s.division) {
                    for (int32_t r = 0; r < n; ++r) {
                        const bool miss = x[r] == kM;
                        const bool flag = numeratorflag[r] != 0;
                        const bool zero = flag && sum[r] == 0.0f;
                        const float q = flag ? numerator[r] / (sum[r] == 0.0f ? 1.0f : sum[r]) : sum[r];
                        const bool stop = miss || zero;
                        const bool live = !dead[r];
                        sum[r] = live ? (stop ? kM : mult * x[r]) : sum[r];
                        numerator[r] = live && !stop ? q : numerator[r];
                        numeratorflag[r] = uint8_t(live ? !stop : numeratorflag[r]);
                        dead[r] = uint8_t(dead[r] | stop);
                    }
                } else {
                    for (int32_t r = 0; r < n; ++r) {
                        const bool miss = x[r] == kM;
                        const float v = miss ? kM : mult * x[r] + sum[r];
                        const bool live = !dead[r];
                        sum[r] = live ? v : sum[r];
                        numeratorflag[r] = uint8_t(live && miss ? 0 : numeratorflag[r]);
                        dead[r] = uint8_t(dead[r] | miss);
                    }
                }
            }
            float* o = out[m - 1] + r0;
            for (int32_t r = 0; r < n; ++r) {
                const float q = numerator[r] / (sum[r] == 0.0f ? 1.0f : sum[r]);
                o[r] = numeratorflag[r] ? (sum[r] == 0.0f ? kM : q) : sum[r];
            }
        }
        // Bar repair: high and low in order, then widened to take in the open and the close.
        if (numoutputs >= 4) {
            float* op = out[0] + r0;
            float* hi = out[1] + r0;
            float* lo = out[2] + r0;
            float* cl = out[3] + r0;
            for (int32_t r = 0; r < n; ++r) {
                float h = hi[r], l = lo[r];
                const float o = op[r], c = cl[r];
                if (h < l)
                    std::swap(h, l);
                if (o > h)
                    h = o;
                else if (o < l)
                    l = o;
                if (c > h)
                    h = c;
                else if (c < l)
                    l = c;
                hi[r] = h;
                lo[r] = l;
            }
        }
    }
}

void HedgeObject::zzz_compute_hedge_values()
{
    CORV_PROC("HedgeObject", "zzz_compute_hedge_values");
    std::vector<const float*> in(static_cast<size_t>(numinputs));
    std::vector<float*> out(static_cast<size_t>(numoutputs));
    for (int32_t j = 0; j < numinputs; ++j)
        in[size_t(j)] = &inputvals[size_t(j)];
    for (int32_t m = 0; m < numoutputs; ++m)
        out[size_t(m)] = &outputvals[size_t(m)];
    computeRows(in.data(), out.data(), 1);
}

void HedgeObject::zzz_refresh_hedge_values()
{
    CORV_PROC("HedgeObject", "zzz_refresh_hedge_values");
    const int32_t rows = dc_->NumberRows();
    dc_->setNumberRows(rows);
    if (rows < 1)
        return;
    std::vector<const float*> in(static_cast<size_t>(numinputs));
    std::vector<float*> out(static_cast<size_t>(numoutputs));
    for (int32_t j = 1; j <= numinputs; ++j) {
        const auto c = dc_->InputColumn(rt::Variant::fromLong(j));
        if (c->NumberRows() < rows)
            c->setNumberRows(rows);
        in[size_t(j - 1)] = c->RowPointer(0);
    }
    for (int32_t m = 1; m <= numoutputs; ++m)
        out[size_t(m - 1)] = dc_->OutputColumn(rt::Variant::fromLong(m))->RowPointer(0);
    computeRows(in.data(), out.data(), rows);
    // The working row keeps the last bar, which real-time ticks start from.
    for (int32_t j = 0; j < numinputs; ++j)
        inputvals[size_t(j)] = in[size_t(j)][rows - 1];
}

int16_t HedgeObject::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                             const rt::Variant& alias, double FirstDateParam, double LastDateParam)
{
    CORV_PROC("HedgeObject", "Refresh");
    int32_t& memoId = CircularRefreshFlag != 0 ? LastCircularRefreshId : LastNormalRefreshId;
    int16_t& memoResult = CircularRefreshFlag != 0 ? LastCircularRefreshResult : LastNormalRefreshResult;
    if (memoId == refreshid)
        return memoResult;
    memoId = refreshid;
    if (dc_->Refresh(GraphID, ChartPageID, refreshid, 0, CircularRefreshFlag, alias, FirstDateParam, LastDateParam,
                     0) == 0)
        return memoResult = 0;
    zzz_refresh_hedge_values();
    if (CircularRefreshFlag != 0)
        dc_->Setup_RefreshCircular(uniqueid, alias);
    else
        dc_->FreeInputMemory(0);
    return memoResult = -1;
}

void HedgeObject::zzz_Graph_UpdateLastPrice(int32_t)
{
    CORV_PROC("HedgeObject", "zzz_Graph_UpdateLastPrice");
    const auto& g = RealTime::globals();
    for (int32_t i = 1; i <= numinputs; ++i) {
        const int32_t col = DataInputRTPriceIndex[size_t(i - 1)];
        const int32_t file = DataInputRTFileUniqueID[size_t(i - 1)];
        // Columns outside the real-time table are passed over.
        if (col > 0 && col <= numinputs && col <= g.RTMaxCols && file >= 1 && file <= g.rows)
            inputvals[size_t(i - 1)] = float(RealTime::rtfiledata(file, col));
    }
    zzz_compute_hedge_values();
    if (RTfileuniqueid >= 1 && RTfileuniqueid <= g.rows) {
        // The time stamp of the first input fed by a server.
        for (int32_t i = 1; i <= std::min<int32_t>(numinputs, numoutputs); ++i) {
            const int32_t file = DataInputRTFileUniqueID[size_t(i - 1)];
            if (file >= 1 && file <= g.rows) {
                RealTime::rtfiledata(RTfileuniqueid, 0) = RealTime::rtfiledata(file, 0);
                break;
            }
        }
        for (int32_t m = 1; m <= numoutputs && m <= g.RTMaxCols; ++m)
            RealTime::rtfiledata(RTfileuniqueid, m) = outputvals[size_t(m - 1)];
    }
    const auto links = GraphLinks;
    for (const auto& l : links) {
        if (auto chart = l.graph.lock())
            chart->zzz_Graph_UpdateLastPrice(RTfileuniqueid);
    }
}

void HedgeObject::UpdateFullBar(const QString&, double dateval, std::optional<double> ServerTime,
                                std::optional<int16_t> RecalcFlag, std::optional<int16_t>)
{
    CORV_PROC("HedgeObject", "UpdateFullBar");
    const auto links = GraphLinks;
    for (const auto& l : links) {
        if (auto chart = l.graph.lock(); chart && chart->GraphLoaded())
            chart->UpdateFullBar(Symbol, dateval, ServerTime, RecalcFlag, int16_t(0));
    }
}

} // namespace corv
