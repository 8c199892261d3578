#include "controls/GraphModel.h"

#include <bit>

namespace corv::graph {

void GraphModel::setShape(int subsets, int points)
{
    subsets = std::max(0, subsets);
    points = std::max(0, points);
    if (subsets == subsets_ && points == points_)
        return;
    std::vector<float> y(size_t(subsets) * size_t(points), 0.0f);
    std::vector<quint32> c(y.size(), kNoPointColor);
    const int ks = std::min(subsets, subsets_), kp = std::min(points, points_);
    for (int s = 0; s < ks; ++s) {
        std::copy_n(yData_.begin() + ptrdiff_t(size_t(s) * size_t(points_)), kp,
                    y.begin() + ptrdiff_t(size_t(s) * size_t(points)));
        std::copy_n(pointColors_.begin() + ptrdiff_t(size_t(s) * size_t(points_)), kp,
                    c.begin() + ptrdiff_t(size_t(s) * size_t(points)));
    }
    yData_.swap(y);
    pointColors_.swap(c);
    ++dataRevision_;
    subsets_ = subsets;
    points_ = points;
}

const BlockSummary& GraphModel::summary(int s) const
{
    // The null value is compared by its bits, so a NaN null value does not rebuild every time.
    if (summaries_.size() != size_t(subsets_) ||
        std::bit_cast<quint32>(summaryNull_) != std::bit_cast<quint32>(NullDataValue)) {
        summaryNull_ = NullDataValue;
        summaries_.assign(size_t(subsets_), BlockSummary{});
        summaryRevision_.assign(size_t(subsets_), 0);
    }
    if (summaryRevision_[size_t(s)] != dataRevision_ || dataRevision_ == 0) {
        summaries_[size_t(s)].build(subsetData(s), points_, NullDataValue);
        summaryRevision_[size_t(s)] = dataRevision_;
    }
    return summaries_[size_t(s)];
}

void GraphModel::setCells(size_t first, size_t count, const float* array, const float* one)
{
    const size_t end = std::min(yData_.size(), first + count);
    if (first >= end || (!array && !one))
        return;
    for (size_t i = first; i < end; ++i)
        yData_[i] = array ? array[i - first] : *one;
    cellsChanged(first, end - first);
}

void GraphModel::cellsChanged(size_t first, size_t count)
{
    const quint64 before = dataRevision_++;
    // Larger writes summarise again on next use.
    constexpr size_t kPatchCells = 4096;
    if (count > kPatchCells || points_ <= 0 || summaries_.size() != size_t(subsets_))
        return;
    const size_t P = size_t(points_);
    const size_t firstSubset = first / P, lastSubset = (first + count - 1) / P;
    for (size_t s = 0; s < summaries_.size(); ++s) {
        if (summaryRevision_[s] != before)
            continue;  // out of date already: built again on next use
        if (s >= firstSubset && s <= lastSubset) {
            const size_t from = std::max(first, s * P), to = std::min(first + count, (s + 1) * P);
            summaries_[s].update(subsetData(int(s)), points_, NullDataValue, int(from - s * P), int(to - from));
        }
        summaryRevision_[s] = dataRevision_;
    }
}

bool GraphModel::rangeOf(int s, int first, int count, float& mn, float& mx) const
{
    first = std::clamp(first, 0, points_);
    count = std::clamp(count, 0, points_ - first);
    if (count <= 0)
        return false;
    std::vector<ColumnStats> out;
    aggregateColumns(subsetData(s), {first, first + count}, NullDataValue, out,
                     count > 4 * BlockSummary::kBlock ? &summary(s) : nullptr);
    if (!out[0].any())
        return false;
    mn = out[0].min;
    mx = out[0].max;
    return true;
}

int GraphModel::annotationCount() const
{
    // An annotation exists where its X, Y and type are given; the other lists may be shorter.
    return std::min({GraphAnnotationX.size(), GraphAnnotationY.size(), GraphAnnotationType.size()});
}

AxisSettings& GraphModel::axis(int a)
{
    a = std::max(0, a);
    if (size_t(a) >= axes.size())
        axes.resize(size_t(a) + 1);
    return axes[size_t(a)];
}

const AxisSettings& GraphModel::axisOrDefault(int a) const
{
    static const AxisSettings none;
    return a >= 0 && size_t(a) < axes.size() ? axes[size_t(a)] : none;
}

int GraphModel::axisCount() const
{
    int n = 0, used = 0;
    for (int v : MultiAxesSubsets.values()) {
        if (used >= subsets_)
            break;
        ++n;
        used += std::max(0, v);
    }
    return std::max(1, n);
}

void GraphModel::axisSubsets(int a, int& first, int& count) const
{
    if (MultiAxesSubsets.size() == 0) {
        first = 0;
        count = a == 0 ? subsets_ : 0;
        return;
    }
    int start = 0;
    for (int i = 0; i < a && i < MultiAxesSubsets.size(); ++i)
        start += std::max(0, MultiAxesSubsets.get(i));
    first = std::min(start, subsets_);
    const int n = a == axisCount() - 1 ? subsets_ - first : std::max(0, MultiAxesSubsets.get(a));
    count = std::max(0, std::min(n, subsets_ - first));
}

int GraphModel::axisOfSubset(int s) const
{
    const int n = axisCount();
    for (int a = 0; a < n; ++a) {
        int f, c;
        axisSubsets(a, f, c);
        if (s >= f && s < f + c)
            return a;
    }
    return n - 1;
}

bool GraphModel::subsetDrawn(int s) const
{
    if (RandomSubsetsToGraph.size() == 0)
        return true;
    const auto& v = RandomSubsetsToGraph.values();
    return std::find(v.begin(), v.end(), s) != v.end();
}

int GraphModel::groupSize(int method)
{
    switch (method) {
    case PEGPM_HIGHLOWCLOSE: return 3;
    case PEGPM_OPENHIGHLOWCLOSE:
    case PEGPM_BOXPLOT: return 4;
    default: return 1;
    }
}

void GraphModel::visibleRange(int& first, int& count) const
{
    if (ZoomMode && pointsToGraph > 0 && points_ > 0) {
        count = std::min(pointsToGraph, points_);
        first = std::clamp(HorzScrollPos, 1, points_ - count + 1) - 1;
        return;
    }
    first = 0;
    count = points_;
}

} // namespace corv::graph
