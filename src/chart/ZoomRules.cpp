#include "chart/ZoomRules.h"

#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"

#include <cmath>
#include <utility>

namespace corv::zoomrules {

namespace {

// A tenth of a second in days: the tolerance of the end date of a date search.
constexpr double kEndTolerance = 1.0 / 86400.0 / 10.0;

// The snap distance of a zoom box to the ends of the data, in pixels.
constexpr int32_t kSnapPixels = 25;

} // namespace

bool usableRange(float min, float max)
{
    return min < 3E38f && min > -3E38f && max > -3E38f && max < 3E38f;
}

AxisScale axisScale(float min, float max, const GraphSubgraphObject& subgraph)
{
    if (subgraph.ManualMaxYFlag != 0)
        max = subgraph.ManualMaxYValue;
    if (subgraph.ManualMinYFlag != 0)
        min = subgraph.ManualMinYValue;
    const double mx = max;
    const double mn = min;
    const double d = mx - mn;
    if (max > -3E38f && min < 3E38f && max != min)
        return {mx + 0.04 * d, mn - 0.02 * d};
    if (max <= -3E38f || min >= 3E38f || (max == 0 && min == 0))
        return {1, -1};
    if (mx > 0)
        return {mx + 0.1 * mx, mx - 0.1 * mx};
    return {mx - 0.1 * mx, mx + 0.1 * mx};
}

bool logZoomLimits(double& zoomMax, double& zoomMin, const GraphSubgraphObject& subgraph)
{
    if (!(zoomMin > 0 && zoomMax > 0 && subgraph.logaxisflag != 0))
        return false;
    zoomMax = std::log(zoomMax) / std::log(10.0);
    zoomMin = std::log(zoomMin) / std::log(10.0);
    return true;
}

RowRange searchDates(std::span<const double> dates, double startDate, double endDate, bool codeZoom,
                     bool codeNoScroll)
{
    const int32_t n = int32_t(dates.size());
    RowRange r;
    r.first = 1;
    r.last = n;
    for (int32_t i = 1; i <= n; ++i) {
        if (dates[size_t(i - 1)] >= startDate) {
            r.first = i;
            break;
        }
    }
    for (int32_t i = n; i >= 1; --i) {
        if (dates[size_t(i - 1)] - kEndTolerance <= endDate) {
            r.last = i;
            break;
        }
    }
    if (r.first > r.last) {
        std::swap(r.first, r.last);
        r.adjusted = true;
    } else if (r.first == r.last) {
        if (r.last < n)
            ++r.last;
        if (r.first > 1)
            --r.first;
        r.adjusted = true;
    }
    if (codeZoom && !codeNoScroll) {
        r.first += n - r.last;
        r.last = n;
        if (r.first < 1)
            r.first = 1;
    }
    return r;
}

StackAction stackAction(const GraphZoomObject& top, const StackFacts& f)
{
    if (!f.zoomMode || f.scrolling || f.zoomOut || f.addBar)
        return StackAction::Rewrite;
    if (top.MaxX == f.endDate && top.MinX == f.startDate)
        return StackAction::Rewrite;
    if (std::abs(int64_t(top.MaxXRow - top.MinXRow) - int64_t(f.last - f.first)) <= 1)
        return StackAction::Rewrite;
    if (f.stackCount == 1 || (!f.adjusted && (f.endDate - f.startDate) < 0.95 * (top.MaxX - top.MinX)))
        return StackAction::Push;
    return StackAction::Rewrite;
}

void snapZoomBox(View& view, const std::function<int32_t(int32_t row)>& pixelOf)
{
    const int32_t xr = pixelOf(view.first + view.pointsToGraph - 1);
    const int32_t xl = pixelOf(view.Points);
    if (xl - xr < kSnapPixels)
        view.pointsToGraph = view.Points - view.first + 1;
    const int32_t xs = pixelOf(view.first);
    const int32_t xf = pixelOf(1);
    if (xs - xf < kSnapPixels) {
        view.pointsToGraph = view.first + view.pointsToGraph - 1;
        view.first = 1;
    }
}

bool zoomOutStep(ZoomStack& stack, View& view)
{
    for (;;) {
        if (stack.count() <= 2) {
            if (stack.count() == 2)
                stack.remove(2);
            return false;
        }
        stack.remove(stack.count());
        GraphZoomObject& top = *stack.item(stack.count());
        const int32_t span = top.MaxXRow - top.MinXRow + 1;
        if (span < view.pointsToGraph || span > view.Points)
            continue;
        if (view.first < top.MinXRow) {
            view.pointsToGraph = span;
        } else if (view.first + view.pointsToGraph - 1 > top.MaxXRow) {
            view.first = view.first + view.pointsToGraph - span;
            view.pointsToGraph = span;
        } else {
            view.pointsToGraph = span;
            view.first = top.MinXRow;
        }
        top.MinXRow = view.first;
        top.MaxXRow = view.first + view.pointsToGraph - 1;
        return true;
    }
}

} // namespace zoomrules
