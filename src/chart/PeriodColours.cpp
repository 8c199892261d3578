#include "chart/PeriodColours.h"

#include "core/err/ProcFrame.h"

#include <algorithm>

namespace corv {

std::optional<PredictionOutputRule> predictionOutputRule(int pos, int32_t LookForward, int32_t NumBackTests)
{
    // Outputs 19 and 20: the actual value and the actual signal.
    if (pos > 18 && pos <= 20)
        return std::nullopt;
    const int k = pos - 19;
    PredictionOutputRule r;
    // Output 21 is the prediction and 23, 25, ... those of the single back tests: shifted by the
    // look-forward; their signals (22, 24, ...) and outputs 1 to 18 are not.
    r.lookForward = k >= 0 && k % 2 == 0 ? LookForward : 0;
    r.backTest = k <= 3 ? NumBackTests : (k - 4) / 2;
    return r;
}

SourcePeriods strategyPeriods(const StrategyPeriodDates& d)
{
    SourcePeriods p;
    if (d.OptimizationEndDate > 0)
        p.training = {d.OptimizationStartDate, d.OptimizationEndDate};
    if ((d.BackTestDesiredStartDate == 0 && d.TestSetStartDate != 0) ||
        (d.BackTestDesiredStartDate != 0 && d.TestSetStartDate < d.BackTestDesiredStartDate))
        p.paperTrading = {d.TestSetStartDate, d.TestSetEndDate};
    p.backTest = {d.BackTestDesiredStartDate, d.BackTestDesiredEndDate};
    return p;
}

PeriodColouring periodColouring(SourcePeriods periods, std::span<const double> dates, int actualLineType,
                                qint32 lineColor2, qint32 lineColor3, qint32 background)
{
    CORV_PROC("Graph_Window", "GraphSeries_Prediction_Annotate");
    DatePeriod& paper = periods.paperTrading;
    if (paper.start > 0 && (paper == periods.backTest || paper.start == paper.end))
        paper = {};

    const int32_t n = int32_t(dates.size());
    const int32_t lf = periods.lookForward;
    int32_t firstTraining = 0, lastTraining = 0, firstPaper = 0, lastPaper = 0;
    auto take = [&](int32_t row, int32_t& first, int32_t& last) {
        if (first == 0)
            first = row + lf;
        if (row + lf <= n)
            last = row + lf;
    };
    for (int32_t i = 1; i <= n; ++i) {
        const double d = dates[size_t(i) - 1];
        if (periods.training.start <= d && d <= periods.training.end)
            take(i, firstTraining, lastTraining);
        else if (paper.start <= d && d <= paper.end)
            take(i, firstPaper, lastPaper);
    }

    // A plain line and its kin stand one point later than the bars.
    const int32_t offset = actualLineType == 4 || actualLineType == 7 || actualLineType == 9 || actualLineType == 10;
    // A colour equal to the background would not show: its complement does.
    const qint32 trainingColour = lineColor3 == background ? ~lineColor3 : lineColor3;
    const qint32 paperColour = lineColor2 == background ? ~lineColor2 : lineColor2;

    PeriodColouring out;
    if (lastTraining + offset > 0 && firstTraining > 0)
        out.training = PeriodPaint{firstTraining + offset, lastTraining + offset, trainingColour};
    // The paper-trading stretch starts right after the training range.
    if (lastTraining + offset + 1 <= n && firstPaper > 0)
        out.paperTrading = PeriodPaint{lastTraining + offset + 1, lastPaper + offset, paperColour};
    return out;
}

void PeriodAnnotations::clear(int subsets)
{
    const size_t k = size_t(std::max(0, subsets));
    optColor_.assign(k, 0);
    testColor_.assign(k, 0);
    optStart_.assign(k, 0);
    optEnd_.assign(k, 0);
    testStart_.assign(k, 0);
    testEnd_.assign(k, 0);
}

void PeriodAnnotations::remember(int pesubset, const PeriodColouring& painted)
{
    if (pesubset < 0)
        return;
    const size_t s = size_t(pesubset);
    if (s >= optColor_.size()) {
        for (auto* v : {&optColor_, &testColor_, &optStart_, &optEnd_, &testStart_, &testEnd_})
            v->resize(s + 1, 0);
    }
    // The colour remembered is the one painted, so a repaint after an append shows the same.
    if (painted.training) {
        optColor_[s] = painted.training->colour;
        optStart_[s] = painted.training->firstPoint;
        optEnd_[s] = painted.training->lastPoint;
    }
    if (painted.paperTrading) {
        testColor_[s] = painted.paperTrading->colour;
        testStart_[s] = painted.paperTrading->firstPoint;
        testEnd_[s] = painted.paperTrading->lastPoint;
    }
}

std::vector<PeriodPaint> PeriodAnnotations::rangesToRepaint(int pesubset) const
{
    std::vector<PeriodPaint> out;
    if (AnnotOptimizationStartRow(pesubset) > 0)
        out.push_back({AnnotOptimizationStartRow(pesubset), AnnotOptimizationEndRow(pesubset),
                       AnnotOptimizationColor(pesubset)});
    if (AnnotTestSetStartRow(pesubset) > 0)
        out.push_back({AnnotTestSetStartRow(pesubset), AnnotTestSetEndRow(pesubset), AnnotTestSetColor(pesubset)});
    return out;
}

qint32 PeriodAnnotations::colourShownAt(int pesubset, int32_t point, qint32 lineColor, qint32 lineColor2,
                                        qint32 lineColor3) const
{
    auto within = [point](int32_t first, int32_t last) { return first > 0 && first <= point && point <= last; };
    if (within(AnnotTestSetStartRow(pesubset), AnnotTestSetEndRow(pesubset)))
        return lineColor2;
    if (within(AnnotOptimizationStartRow(pesubset), AnnotOptimizationEndRow(pesubset)))
        return lineColor3;
    return lineColor;
}

} // namespace corv
