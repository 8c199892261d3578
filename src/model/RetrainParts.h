#pragma once
// What the chart's retrain check and its page additions read and write of a prediction or a
// trading-strategy node beside the node protocol. Both trading node classes implement it; a node
// without it counts as trained, unflagged and not optimised.

namespace corv {

class RetrainParts {
public:
    virtual ~RetrainParts() = default;
    // RetrainRebacktestFlag: set by the node's refresh when its input data changed.
    virtual bool retrainRebacktestFlag() const = 0;
    virtual void setRetrainRebacktestFlag(bool value) = 0;
    // The trained state: NetInitialized of a prediction, strategybacktested of a strategy.
    virtual bool trainedState() const = 0;
    virtual void setTrainedState(bool value) = 0;
    virtual bool optimizeAcrossChartPages() const = 0;
    // The node's optimisation flags ORed: a prediction's threshold, input-selection and parameter
    // optimisation, a strategy's input-selection and parameter optimisation.
    virtual bool optimised() const = 0;
};

} // namespace corv
