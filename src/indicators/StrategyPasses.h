#pragma once
// The evaluation passes of an indicator fed by a trading strategy or a prediction: up to three,
// split at the test-set and out-of-sample dates of the feeding node.

#include <array>
#include <cstdint>

namespace corv {

class DateColumnObject;

// What the evaluation reads of the trading strategy or prediction behind input 1 of a node whose
// first parameter is of strategy kind 20600. The strategy and prediction nodes implement it.
class StrategyFeedParts {
public:
    virtual ~StrategyFeedParts() = default;
    // The dates that split the rows: the start of the test set and of the out-of-sample period
    // (0 when the node has none).
    virtual void splitDates(double& TestSetStartDate, double& OutofSampleStartDate) const = 0;
    // The 15 trading parameters (elements 1..15; element 0 unused).
    virtual std::array<float, 16> tradingParameters() const = 0;
};

// The last rows of the up to three passes over rows 1..numrows.
struct StrategyPassEnds {
    int32_t rowend1 = 0;
    int32_t rowend2 = 0;
    int32_t rowend3 = 0;
};

// Rows before the test-set date form pass 1, rows before the out-of-sample date pass 2, the rest
// pass 3; a pass without rows merges into the next. date(r) gives the date of row r.
template <class DateOf>
StrategyPassEnds strategyPassEnds(int32_t numrows, double TestSetStartDate, double OutofSampleStartDate,
                                  DateOf&& date)
{
    StrategyPassEnds e{numrows, numrows, numrows};
    if (TestSetStartDate <= 0 && OutofSampleStartDate <= 0)
        return e;
    for (int32_t r = 1; r <= numrows; ++r) {
        const double d = date(r);
        if (d < TestSetStartDate)
            e.rowend1 = r;
        if (d < OutofSampleStartDate)
            e.rowend2 = r;
    }
    if (e.rowend1 == numrows || e.rowend1 == e.rowend2) {
        e.rowend1 = e.rowend2;
        e.rowend2 = numrows;
    }
    return e;
}

} // namespace corv
