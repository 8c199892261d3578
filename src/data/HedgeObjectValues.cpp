// Synthetic instrument: computing the bars and relaying real-time updates.

#include "data/HedgeObject.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Missing.h"
#include "data/RealTimeTables.h"
#include "model/ColumnObject.h"
#include "model/Node.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace corv {

namespace {

// An input counts as missing only when it holds the marker exactly.
constexpr float kM = kMissingFloat;
constexpr int32_t kVolume = 5;
// Rows computed together: each output's pass runs over a block whose outputs stay in the
// processor's cache for the bar repair that follows.
constexpr int32_t kBlock = 16384;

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

namespace {

// Each output is the first additive group of its terms divided by the second, that by the third
// and so on; a missing input or a divisor group summing to 0 makes it missing. All arithmetic
// is single precision.
//
// The steps of an output are the same for every row, and whether a quotient is pending after a
// step is too; so each step runs as one branch-free pass over a block of rows, which the
// compiler turns into vector code (also in a version for wider vectors, chosen when the
// processor has them; no fused multiply-add, so every version gives the same bits). Inside the
// passes a missing input and a zero divisor become NaN, which the arithmetic carries to the end
// of the row's computation, where it is written as the missing value; what the computation does
// to the values of every other row is exactly the scan of the terms.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// a where c, else b; by bits, so that the compiler keeps it a vector select.
[[gnu::always_inline]] inline float pick(bool c, float a, float b)
{
    const uint32_t m = 0u - uint32_t(c);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & m) | (std::bit_cast<uint32_t>(b) & ~m));
}
// A missing input as NaN, which the arithmetic carries along.
[[gnu::always_inline]] inline float carried(float x) { return pick(x == kM, kNaN, x); }
// A carried NaN written as the missing value.
[[gnu::always_inline]] inline float written(float v) { return pick(v != v, kM, v); }
// A zero divisor as NaN.
[[gnu::always_inline]] inline float divisor(float d) { return pick(d == 0.0f, kNaN, d); }

// One pass for an output fed by one or two inputs (the spreads and ratios most synthetic
// instruments are): the scan of the steps for every row at once, without intermediate rows.
template <bool Two, bool Div1, bool Div2, bool Volume>
[[gnu::always_inline]] inline void fusedPass(const float* x1, const float* x2, float m1, float m2, float* o, int32_t n)
{
    for (int32_t r = 0; r < n; ++r) {
        if constexpr (Volume) {
            float su = carried(x1[r]) + 0.0f;
            if constexpr (Two)
                su = su + carried(x2[r]);
            o[r] = written(su);
        } else {
            float su = Div1 ? m1 * carried(x1[r]) : m1 * carried(x1[r]) + 0.0f;
            float nu = 0.0f;
            if constexpr (Two) {
                if constexpr (Div2) {
                    nu = Div1 ? nu / divisor(su) : su;
                    su = m2 * carried(x2[r]);
                } else {
                    su = m2 * carried(x2[r]) + su;
                }
            }
            constexpr bool pending = Div1 || (Two && Div2);
            o[r] = pending ? written(nu / divisor(su)) : written(su);
        }
    }
}

template <bool Two>
[[gnu::always_inline]] inline void fusedOutput(const std::vector<HedgeStep>& steps, bool volume, const float* const* in, int32_t r0, float* o,
                 int32_t n)
{
    const HedgeStep& s1 = steps[0];
    const HedgeStep& s2 = steps[Two ? 1 : 0];
    const float* x1 = in[s1.input] + r0;
    const float* x2 = in[s2.input] + r0;
    if (volume)
        return fusedPass<Two, false, false, true>(x1, x2, 1.0f, 1.0f, o, n);
    const int kind = (s1.division ? 1 : 0) | (Two && s2.division ? 2 : 0);
    switch (kind) {
    case 0: return fusedPass<Two, false, false, false>(x1, x2, s1.mult, s2.mult, o, n);
    case 1: return fusedPass<Two, true, false, false>(x1, x2, s1.mult, s2.mult, o, n);
    case 2: return fusedPass<Two, false, true, false>(x1, x2, s1.mult, s2.mult, o, n);
    default: return fusedPass<Two, true, true, false>(x1, x2, s1.mult, s2.mult, o, n);
    }
}

__attribute__((target_clones("avx2", "default"))) void
computeBlocks(const std::vector<std::vector<HedgeStep>>& plan, int32_t numoutputs, const float* const* in,
              float* const* out, int32_t rows)
{
    // Rows of the general passes (outputs of three or more inputs), allocated once per call.
    std::vector<float> rowsOf(3 * size_t(std::min(kBlock, std::max(rows, 1))));
    float* buffers[3] = {rowsOf.data(), rowsOf.data() + rowsOf.size() / 3, rowsOf.data() + 2 * (rowsOf.size() / 3)};
    for (int32_t r0 = 0; r0 < rows; r0 += kBlock) {
        const int32_t n = std::min(kBlock, rows - r0);
        for (int32_t m = 1; m <= numoutputs; ++m) {
            const auto& steps = plan[size_t(m - 1)];
            float* o = out[m - 1] + r0;
            if (steps.empty()) {
                // An output no input feeds holds 0.
                std::fill_n(o, n, 0.0f);
                continue;
            }
            if (steps.size() == 1) {
                fusedOutput<false>(steps, m == kVolume, in, r0, o, n);
                continue;
            }
            if (steps.size() == 2) {
                fusedOutput<true>(steps, m == kVolume, in, r0, o, n);
                continue;
            }
            // The group being summed and the pending numerator; the third buffer is spare.
            float* su = buffers[0];
            float* nu = buffers[1];
            float* spare = buffers[2];
            bool numeratorflag = false;
            for (size_t k = 0; k < steps.size(); ++k) {
                const HedgeStep& s = steps[k];
                const float* x = in[s.input] + r0;
                const float mult = s.mult;
                if (k == 0) {
                    // Into the empty group (0); before a division it becomes the numerator 0.
                    const bool divides = s.division && m != kVolume;
                    const float scale = m == kVolume ? 1.0f : mult;
                    const float start = divides ? -0.0f : 0.0f; // x * scale + -0 is x * scale itself
                    for (int32_t r = 0; r < n; ++r)
                        su[r] = scale * carried(x[r]) + start;
                    if (divides)
                        std::fill_n(nu, n, 0.0f);
                    numeratorflag = divides;
                } else if (m == kVolume) {
                    for (int32_t r = 0; r < n; ++r)
                        su[r] = su[r] + carried(x[r]);
                } else if (s.division) {
                    // The group so far divides the pending numerator, or becomes it.
                    if (numeratorflag) {
                        for (int32_t r = 0; r < n; ++r) {
                            nu[r] = nu[r] / divisor(su[r]);
                            su[r] = mult * carried(x[r]);
                        }
                    } else {
                        std::swap(nu, su);
                        std::swap(su, spare);
                        for (int32_t r = 0; r < n; ++r)
                            su[r] = mult * carried(x[r]);
                    }
                    numeratorflag = true;
                } else {
                    for (int32_t r = 0; r < n; ++r)
                        su[r] = mult * carried(x[r]) + su[r];
                }
            }
            if (numeratorflag) {
                for (int32_t r = 0; r < n; ++r)
                    o[r] = written(nu[r] / divisor(su[r]));
            } else {
                for (int32_t r = 0; r < n; ++r)
                    o[r] = written(su[r]);
            }
        }
        // Bar repair: high and low in order, then widened to take in the open and the close
        // (a missing value takes part as the large number it is).
        if (numoutputs >= 4) {
            const float* op = out[0] + r0;
            float* hi = out[1] + r0;
            float* lo = out[2] + r0;
            const float* cl = out[3] + r0;
            for (int32_t r = 0; r < n; ++r) {
                const float h = hi[r] < lo[r] ? lo[r] : hi[r];
                const float l = hi[r] < lo[r] ? hi[r] : lo[r];
                const float h2 = op[r] > h ? op[r] : h;
                const float l2 = op[r] < l ? op[r] : l;
                hi[r] = cl[r] > h2 ? cl[r] : h2;
                lo[r] = cl[r] < l2 ? cl[r] : l2;
            }
        }
    }
}

} // namespace

void HedgeObject::computeRows(const float* const* in, float* const* out, int32_t rows) const
{
    computeBlocks(plan_, numoutputs, in, out, rows);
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
    return ObjectModule::MemoVisit<int16_t>(memoId, memoResult, refreshid, ObjectModule::MemoRule::SameId,
                                            [&]() -> int16_t {
        if (dc_->Refresh(GraphID, ChartPageID, refreshid, 0, CircularRefreshFlag, alias, FirstDateParam,
                         LastDateParam, 0) == 0)
            return 0;
        zzz_refresh_hedge_values();
        if (CircularRefreshFlag != 0)
            dc_->Setup_RefreshCircular(uniqueid, alias);
        else
            dc_->FreeInputMemory(0);
        return -1;
    });
}

namespace {

// Cell (file, col) of the table of last real-time values; null outside it.
double* lastValue(int32_t file, int32_t col)
{
    auto& t = RealTime::tables().rtfiledata;
    if (file < 1 || size_t(file) >= t.size() || col < 0 || size_t(col) >= t[size_t(file)].size())
        return nullptr;
    return &t[size_t(file)][size_t(col)];
}

} // namespace

void HedgeObject::zzz_Graph_UpdateLastPrice(int32_t)
{
    CORV_PROC("HedgeObject", "zzz_Graph_UpdateLastPrice");
    for (int32_t i = 1; i <= numinputs; ++i) {
        const int32_t col = DataInputRTPriceIndex[size_t(i - 1)];
        // Columns outside the real-time table are passed over.
        if (col > 0 && col <= numinputs) {
            if (const double* v = lastValue(DataInputRTFileUniqueID[size_t(i - 1)], col))
                inputvals[size_t(i - 1)] = float(*v);
        }
    }
    zzz_compute_hedge_values();
    if (lastValue(RTfileuniqueid, 0)) {
        // The time stamp of the first input fed by a server.
        for (int32_t i = 1; i <= std::min<int32_t>(numinputs, numoutputs); ++i) {
            if (const double* stamp = lastValue(DataInputRTFileUniqueID[size_t(i - 1)], 0)) {
                *lastValue(RTfileuniqueid, 0) = *stamp;
                break;
            }
        }
        for (int32_t m = 1; m <= numoutputs; ++m) {
            if (double* cell = lastValue(RTfileuniqueid, m))
                *cell = outputvals[size_t(m - 1)];
        }
    }
    const auto links = GraphLinks;
    for (const auto& l : links) {
        if (auto* chart = dynamic_cast<RealTimeListener*>(l.data()))
            chart->zzz_Graph_UpdateLastPrice(RTfileuniqueid);
    }
}

void HedgeObject::UpdateFullBar(const QString&, double dateval, double ServerTime, bool RecalcFlag, int32_t)
{
    CORV_PROC("HedgeObject", "UpdateFullBar");
    const auto links = GraphLinks;
    for (const auto& l : links) {
        if (auto* chart = dynamic_cast<RealTimeListener*>(l.data()); chart && chart->GraphLoaded())
            chart->UpdateFullBar(Symbol, dateval, ServerTime, RecalcFlag, 0);
    }
}

} // namespace corv
