#pragma once
// Bars for the candlestick pattern tests and the check that a pattern keeps the template's rules.

#include "IndlibTestSupport.h"

#include <cstdint>
#include <vector>

namespace corv::indlib::test {

// Open, high, low and close columns, registered as operands 1 to 4.
struct CandleBars
{
    using Fn = std::int16_t (*)();

    std::vector<float> o, h, l, c;
    CandleBars& add(float open, float high, float low, float close)
    {
        o.push_back(open);
        h.push_back(high);
        l.push_back(low);
        c.push_back(close);
        return *this;
    }
    CandleBars& repeat(int n, float open, float high, float low, float close)
    {
        for (int i = 0; i < n; ++i) add(open, high, low, close);
        return *this;
    }
    // The output of fn over the bars in a column of outRows rows (0: as many as there are bars).
    std::vector<float> run(Fn fn, std::size_t outRows = 0)
    {
        std::vector<float> out(outRows ? outRows : o.size(), -1.0f);
        Call call;
        call.column(o).column(h).column(l).column(c);
        EXPECT_EQ(call.run(out, fn), 0);
        return out;
    }
    float last(Fn fn) { return run(fn).back(); }
};

// Runs every pattern over the bars and checks the template's rules: a row whose close is missing
// is missing, so are the first eleven rows with a close, and every other row is 0 or 1. Adds the
// rows flagged 1 to `ones`.
inline void expectTemplateRules(CandleBars& bars, const std::vector<CandleBars::Fn>& patterns,
                                int& ones)
{
    for (CandleBars::Fn fn : patterns) {
        const std::vector<float> out = bars.run(fn);
        int valid = 0;
        for (std::size_t r = 0; r < out.size(); ++r) {
            if (miss(bars.c[r])) {
                ASSERT_TRUE(miss(out[r]));
                continue;
            }
            if (++valid <= 11) ASSERT_TRUE(miss(out[r]));
            else ASSERT_TRUE(out[r] == 0.0f || out[r] == 1.0f);
            ones += out[r] == 1.0f;
        }
    }
}

} // namespace corv::indlib::test
