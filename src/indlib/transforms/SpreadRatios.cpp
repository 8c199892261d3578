// Spread and futures ratios: a / b and the cross ratio (a x d) / (b x c), per row with wrapping
// operands, and their smoothed variants.

#include "indlib/transforms/SpreadRatios.h"

#include "indlib/averages/AverageVariants.h"
#include "indlib/frame/Windows.h"

#include <tqrind32/breadth.h>

namespace corv::indlib {

IndicatorStatus spreadRatio()
{
    return forwardPerRow<2>([](auto store, float* row, const float* v) {
        if (v[1] == 0.0f) *row = kMissing;
        else store.value(row, static_cast<float>(static_cast<long double>(v[0]) / v[1]));
    });
}

} // namespace corv::indlib

using namespace corv::indlib;

namespace {

IndicatorStatus crossRatio()
{
    return forwardPerRow<4>([](auto store, float* row, const float* v) {
        const long double bc = static_cast<long double>(v[1]) * v[2];
        if (bc == 0.0L) *row = kMissing;
        else store.value(row, static_cast<float>(static_cast<long double>(v[0]) * v[3] / bc));
    });
}

} // namespace

extern "C" {

TQRIND32_API std::int16_t spread_ratio(void) { return spreadRatio(); }
TQRIND32_API std::int16_t futures_ratio1(void) { return spreadRatio(); }
TQRIND32_API std::int16_t market_ratio1(void) { return spreadRatio(); }
TQRIND32_API std::int16_t futures_ratio2(void) { return crossRatio(); }

TQRIND32_API std::int16_t futures_ratio1_simple_movavg_diff(void) { return smoothedVariant(spreadRatio, 2, Smoothing::SimpleMovavgDiff); }
TQRIND32_API std::int16_t market_ratio1_simple_movavg_diff(void) { return smoothedVariant(spreadRatio, 2, Smoothing::SimpleMovavgDiff); }
TQRIND32_API std::int16_t futures_ratio1_volwgt_movavg(void) { return smoothedVariant(spreadRatio, 2, Smoothing::VolwgtMovavg); }
TQRIND32_API std::int16_t market_ratio1_volwgt_movavg(void) { return smoothedVariant(spreadRatio, 2, Smoothing::VolwgtMovavg); }
TQRIND32_API std::int16_t futures_ratio2_exp_movavg(void) { return smoothedVariant(crossRatio, 4, Smoothing::ExpMovavg); }
TQRIND32_API std::int16_t futures_ratio2_exp_movavg_diff(void) { return smoothedVariant(crossRatio, 4, Smoothing::ExpMovavgDiff); }
TQRIND32_API std::int16_t futures_ratio2_simple_movavg(void) { return smoothedVariant(crossRatio, 4, Smoothing::SimpleMovavg); }
TQRIND32_API std::int16_t futures_ratio2_simple_movavg_diff(void) { return smoothedVariant(crossRatio, 4, Smoothing::SimpleMovavgDiff); }
TQRIND32_API std::int16_t futures_ratio2_volwgt_movavg(void) { return smoothedVariant(crossRatio, 4, Smoothing::VolwgtMovavg); }
TQRIND32_API std::int16_t futures_ratio2_volwgt_movavg_diff(void) { return smoothedVariant(crossRatio, 4, Smoothing::VolwgtMovavgDiff); }

} // extern "C"
