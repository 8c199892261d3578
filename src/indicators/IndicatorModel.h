#pragma once
// Model indicators: output 1 of a node computed by a model file of the sibling product
// Tarnwick, through that product's model run-time.
//
// The run-time is an outside component, created by its class name "Tarnwick_Runtime.DLL" and
// called by member name. Here it is the interface ModelRuntime, created by the installed
// ModelRuntimeProvider (an AppContext service). This platform has no model run-time: without an
// installed provider the creation fails, and a model indicator is then left as the evaluation
// leaves one whose run-time is missing, without a message and with its output unchanged.
//
// TarnwickCalc hands all rows to the run-time in one Predict call: inar holds the node's inputs
// 1..m (m = the model's input count) row by row, with the model's missing value for every input
// of a row whose date is missing; price holds the node's last input for a trading-strategy
// model. The chosen output (output 1 for a model that is not a trading strategy) is written into
// output column 1, the model's missing value becoming the missing value 3.4E38.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

class datacluster;

namespace Tarnwick {

inline constexpr const char* kRuntimeClass = "Tarnwick_Runtime.DLL";

// A rows-by-columns array of doubles with 1-based indexes; the row index varies fastest in
// memory, so all rows of column 1 come first.
class ModelArray {
public:
    ModelArray(int32_t rows, int32_t cols)
        : rows_(rows), cols_(cols), values_(size_t(rows) * size_t(cols), 0.0)
    {
    }
    double& operator()(int32_t row, int32_t col) { return values_[size_t(col - 1) * size_t(rows_) + size_t(row - 1)]; }
    double operator()(int32_t row, int32_t col) const
    {
        return values_[size_t(col - 1) * size_t(rows_) + size_t(row - 1)];
    }
    int32_t rows() const { return rows_; }
    int32_t cols() const { return cols_; }
    std::vector<double>& values() { return values_; }

private:
    int32_t rows_;
    int32_t cols_;
    std::vector<double> values_;
};

// The members of the model run-time that the computation calls, in that order.
class ModelRuntime {
public:
    virtual ~ModelRuntime() = default;
    // 0 when the model is open and usable.
    virtual int32_t OpenModel(QString& path) = 0;
    // The value that marks a missing input or output.
    virtual double MissingValue() = 0;
    virtual int32_t numinputs() = 0;
    // A trading-strategy model reads the price array and has outputs 1 to 3.
    virtual bool IsTradingStrategy() = 0;
    // Fills outar (n by 3) from inar (n by m, 1 by 1 without inputs) and price (n, or 1).
    virtual int32_t Predict(int32_t& n, ModelArray& inar, ModelArray& outar, ModelArray& price) = 0;
};

// Creates run-time objects by class name; null when the component is not there.
class ModelRuntimeProvider {
public:
    virtual ~ModelRuntimeProvider() = default;
    virtual std::shared_ptr<ModelRuntime> CreateObject(const QString& className) = 0;
};

// The provider installed in the current AppContext, or this platform's stand-in, which creates
// nothing.
ModelRuntimeProvider& modelRuntimes();

// Computes output column 1 of `data` from the model file; output number 1 to 3 (clamped).
void TarnwickCalc(const QString& modelfilename, int32_t outputnumber, datacluster& data);

} // namespace Tarnwick
} // namespace corv
