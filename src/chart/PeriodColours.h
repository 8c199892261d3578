#pragma once
// Period colouring of the series that show an output of a prediction or a trading strategy: the
// training (optimisation) range in the series' third colour, and the stretch from the end of
// training through the paper-trading period in its second colour. The painted ranges are
// remembered per graph-control subset until the next full refresh, for real-time appends and for
// the format commands.

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corv {

// A pair of dates (days since 1899-12-30); 0 means not set.
struct DatePeriod {
    double start = 0, end = 0;
    bool operator==(const DatePeriod&) const = default;
};

// The three periods of a series' source node and the rows its outputs are shifted by.
struct SourcePeriods {
    DatePeriod training, paperTrading, backTest;
    int32_t lookForward = 0;
};

// What a prediction's output at 1-based position pos takes: none for the actual value and
// signal (outputs 19 and 20); else the look-forward shift and the back test whose training
// window applies.
struct PredictionOutputRule {
    int32_t lookForward = 0;
    int32_t backTest = 0;
};
std::optional<PredictionOutputRule> predictionOutputRule(int pos, int32_t LookForward, int32_t NumBackTests);

// The dates a trading strategy keeps.
struct StrategyPeriodDates {
    double OptimizationStartDate = 0, OptimizationEndDate = 0;
    double TestSetStartDate = 0, TestSetEndDate = 0;
    double BackTestDesiredStartDate = 0, BackTestDesiredEndDate = 0;
};
SourcePeriods strategyPeriods(const StrategyPeriodDates& d);

// One painted range: points first .. last (from 1) of the series in one colour.
struct PeriodPaint {
    int32_t firstPoint = 0, lastPoint = 0;
    qint32 colour = 0;
    bool operator==(const PeriodPaint&) const = default;
};

struct PeriodColouring {
    std::optional<PeriodPaint> training, paperTrading;
};

// The ranges to paint: dates[i - 1] is the date of row i of the series' column (its n rows);
// lineColor2 paints the paper-trading stretch, lineColor3 the training range, each in its
// bitwise complement when it equals the chart's background.
PeriodColouring periodColouring(SourcePeriods periods, std::span<const double> dates, int actualLineType,
                                qint32 lineColor2, qint32 lineColor3, qint32 background);

// The remembered ranges, per graph-control subset (0 start row: none).
class PeriodAnnotations {
public:
    // Sized to the control's subsets and cleared (every full refresh before the series' looks).
    void clear(int subsets);
    // Remembers what periodColouring painted for the series starting at pesubset; a range not
    // painted leaves that subset's earlier values.
    void remember(int pesubset, const PeriodColouring& painted);

    qint32 AnnotOptimizationColor(int s) const { return get(optColor_, s); }
    int32_t AnnotOptimizationStartRow(int s) const { return get(optStart_, s); }
    int32_t AnnotOptimizationEndRow(int s) const { return get(optEnd_, s); }
    qint32 AnnotTestSetColor(int s) const { return get(testColor_, s); }
    int32_t AnnotTestSetStartRow(int s) const { return get(testStart_, s); }
    int32_t AnnotTestSetEndRow(int s) const { return get(testEnd_, s); }

    // The ranges to paint again after a real-time append.
    std::vector<PeriodPaint> rangesToRepaint(int pesubset) const;
    // The colour a selected point of the series shows: the paper-trading colour within that
    // range (ends included), else the training colour within that one, else the line colour.
    qint32 colourShownAt(int pesubset, int32_t point, qint32 lineColor, qint32 lineColor2, qint32 lineColor3) const;

private:
    template <class T>
    static T get(const std::vector<T>& v, int s)
    {
        return s >= 0 && size_t(s) < v.size() ? v[size_t(s)] : T{};
    }

    std::vector<qint32> optColor_, testColor_;
    std::vector<int32_t> optStart_, optEnd_, testStart_, testEnd_;
};

} // namespace corv
