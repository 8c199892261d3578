#include "chart/PointColours.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"

#include <cmath>

namespace corv {

namespace {

struct Channels {
    int32_t red, green, blue;
};

// The colour's three low bytes (a system colour reference is blended by them too).
Channels channelsOf(qint32 c)
{
    const uint32_t v = uint32_t(c);
    return {int32_t(v & 0xFF), int32_t((v >> 8) & 0xFF), int32_t((v >> 16) & 0xFF)};
}

// Writes one row's colour to the series' subsets. Line types 1 and 2 are bars of three and four
// subsets; type 3 (candles) keeps its third subset, the body, in the background colour unless
// bodyInColour.
void writeRow(const PointColourTarget& t, int row, qint32 colour, bool bodyInColour, const PointColourSink& sink)
{
    if (row < 1 || row > t.points)
        return;
    auto put = [&](int k, qint32 c) { sink((t.pesubset + k) * t.points + row - 1, c); };
    switch (t.lineType) {
    case 1:
        for (int k = 0; k < 3; ++k)
            put(k, colour);
        break;
    case 2:
        for (int k = 0; k < 4; ++k)
            put(k, colour);
        break;
    case 3:
        put(0, colour);
        put(1, colour);
        put(2, bodyInColour ? colour : t.background);
        put(3, colour);
        break;
    default:
        put(0, colour);
        break;
    }
}

class TrendColours {
public:
    TrendColours(const PointColourSettings& s, std::span<const float> v, std::span<const float> open)
        : s_(s), v_(v), open_(open), againstOpen_(s.ActualLineType == 2 || s.ActualLineType == 3)
    {
    }

    void run(const PointColourTarget& t, const PointColourSink& sink)
    {
        const int32_t N = s_.IncreaseDecreaseGradientBars;
        const bool gradient = s_.IncreaseDecreaseGradientFlag && N > 1;
        float M = 0;
        for (int i = 2; i <= int(v_.size()); ++i) {
            const float v = at(v_, i), r = reference(i);
            qint32 colour;
            if (!gradient) {
                colour = v > r ? s_.IncreasingColor : v < r ? s_.DecreasingColor : s_.LineColor;
            } else {
                const float c = change(i);
                if (c > M) {
                    M = c;
                } else if (int64_t(i) - N - 1 >= (againstOpen_ ? 1 : 2) && change(int(i - N - 1)) == M) {
                    // The largest change has left the window: look for the next one.
                    M = c;
                    for (int j = int(i - N); j <= i - 1; ++j)
                        M = std::max(M, change(j));
                }
                float f = M == 0 ? 0.5f : ((v - r) / M + 1.0f) / 2.0f;
                if (!std::isfinite(f))
                    f = 0.5f;
                colour = blendColour(s_.DecreasingColor, s_.IncreasingColor, f);
            }
            writeRow(t, i, colour, !gradient, sink);
        }
    }

private:
    static float at(std::span<const float> col, int row)
    {
        return row >= 1 && size_t(row) <= col.size() ? col[size_t(row) - 1] : 0.0f;
    }
    float reference(int i) const { return againstOpen_ ? at(open_, i) : at(v_, i - 1); }
    float change(int j) const { return std::fabs(at(v_, j) - reference(j)); }

    const PointColourSettings& s_;
    std::span<const float> v_, open_;
    bool againstOpen_;
};

void rangeColours(const PointColourSettings& s, std::span<const float> v, const PointColourTarget& t,
                  const PointColourSink& sink)
{
    const int32_t N = s.UpperLowerGradientBars;
    const bool gradient = s.UpperLowerGradientFlag && N > 1;
    const int n = int(v.size());
    auto val = [&](int row) { return v[size_t(row) - 1]; };
    float H = 0, L = 0;
    for (int i = 1; i <= n; ++i) {
        const float x = val(i);
        if (!s.UpperLowerGradientFlag && !(x > s.UpperRangeValue) && !(x < s.LowerRangevalue))
            continue;
        qint32 colour;
        if (!gradient) {
            colour = x > s.UpperRangeValue ? s.UpperRangeColor : x < s.LowerRangevalue ? s.LowerRangeColor : s.LineColor;
        } else {
            // Highest and lowest of rows i - N .. i, rescanned only when the extreme leaves.
            if (i == 1 || x > H) {
                H = x;
            } else if (int64_t(i) > int64_t(N) + 1 && val(int(i - N - 1)) == H) {
                H = x;
                for (int j = int(i - N); j <= i - 1; ++j)
                    H = std::max(H, val(j));
            }
            if (i == 1 || x < L) {
                L = x;
            } else if (int64_t(i) > int64_t(N) + 1 && val(int(i - N - 1)) == L) {
                L = x;
                for (int j = int(i - N); j <= i - 1; ++j)
                    L = std::min(L, val(j));
            }
            const float span = H - L;
            float f = span == 0 ? 0.5f : (H - x) / span;
            if (!std::isfinite(f))
                f = 0.5f;
            colour = blendColour(s.UpperRangeColor, s.LowerRangeColor, f);
        }
        writeRow(t, i, colour, false, sink);
    }
}

} // namespace

qint32 blendColour(qint32 a, qint32 b, float f)
{
    const Channels A = channelsOf(a), B = channelsOf(b);
    auto mix = [f](int32_t from, int32_t to) {
        return int32_t(rt::roundHalfEven(double(f) * double(to - from) + double(from)));
    };
    return qint32(mix(A.red, B.red) + 256 * mix(A.green, B.green) + 65536 * mix(A.blue, B.blue));
}

void colourSeriesPoints(const PointColourSettings& s, std::span<const float> values, std::span<const float> opens,
                        const PointColourTarget& target, const PointColourSink& sink)
{
    CORV_PROC("Graph_Window", "GraphSeries_RefreshDynamicPointColors");
    if (s.IncreasingDecreasingColors)
        TrendColours(s, values, opens).run(target, sink);
    if (s.UpperLowerRangeColors)
        rangeColours(s, values, target, sink);
}

} // namespace corv
