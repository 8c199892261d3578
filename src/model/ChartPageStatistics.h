#pragma once
// Statistics across chart pages.
//
// An indicator of function code 6100 to 6109 compares one series across all chart pages of a
// chart, date by date. Its data cluster is a member of a chart-page cluster (ChartPageCluster.cpp)
// whose input k is page k's series matched on the union of all pages' dates and whose output k is
// page k's own output column. One run writes, for every row, every page's output: its rank from
// the top or from the bottom, its position between the row's lowest and highest value in percent,
// the maximum, minimum, sum, average or count of the row's values, their standard deviation, or
// the page's z-score.
//
// A value counts as missing from 0.999 x 3.4E38 up (and as a NaN); rows without valid values are
// no failure. Sums, means, extremes and counts are 32-bit as the values are; a division or a
// square root is taken in double precision and rounded to 32 bits when written. The standard
// deviation is taken from double-precision deviations from the mean, so that equal values give
// exactly 0 and rounding never gives a negative variance.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corv {

class datacluster;

namespace ChartPageStatistics {

// In the order of their function codes, 6100 to 6109.
enum class Statistic : int16_t { UpperRank, LowerRank, Percentile, Max, Min, Sum, Avg, Count, StndDev, ZScore };

inline constexpr int16_t kFirstFunctionCode = 6100;
inline constexpr int16_t kLastFunctionCode = 6109;

// The statistic of a catalogue function code; none outside 6100 to 6109.
std::optional<Statistic> ofFunctionCode(int16_t code);

// What the statistics read of the indicator node that runs them.
struct EvaluatingNode {
    QString name;
    int32_t uniqueid = 0;
    // The pass id of the node's last ordinary refresh.
    int32_t LastNormalRefreshId = 0;
    // The node's data cluster: a member of the chart-page cluster.
    datacluster* data = nullptr;
};

// Runs the statistic on the chart-page cluster of the node's data cluster: the chart-page check,
// then rows 1 to R of every page's output. A failure inside goes to the central error handler
// under the indicator node's procedure name; nothing is returned.
void run(Statistic statistic, const EvaluatingNode& node);

// The chart-page check: two inputs of the chart-page cluster with the same display name, or a
// number of pages other than that of the chart being recalculated, are signs of a damaged
// chart-page cluster. It records the pass id in every run and shows its message only in a
// development run (the page-count message at most once per pass).
void zzzzzz_ChartPageIndicatorErrorCheck(const EvaluatingNode& node);

// The row computation on plain columns: page k reads in[k][0 .. rows-1] and writes
// out[k][0 .. rows-1]; in and out have one entry per page. The kernel keeps its working rows
// between runs; nothing is allocated inside the row loop.
class RowKernel {
public:
    void compute(Statistic statistic, std::span<const float* const> in, std::span<float* const> out, int32_t rows);

private:
    static constexpr int32_t kBlockRows = 64;
    std::vector<float> values_;      // a block of rows, row by row, page by page
    std::vector<float> results_;     // the block's results, laid out as values_
    std::vector<float> rankValues_;  // the row's valid values, padded to whole blocks
    std::vector<int32_t> rankPages_; // their pages
    std::vector<int32_t> tiesSeen_;  // earlier pages per count of greater values
};

} // namespace ChartPageStatistics
} // namespace corv
