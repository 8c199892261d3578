#pragma once
// The trading-strategy node.
//
// LEAST FORM: only what the chart's strategy series need of a strategy: the node with its class
// code and data cluster, its 22 output columns in their fixed order, and the two flags that say
// whether the chart has drawn the fill marks of the last bar; the live-trading mode history
// and the point value; and a saved form that carries only these (name, point value with its
// flag, mode history, cluster). Rule groups, trading parameters, the full saved form, the
// node-protocol walks and the back-test engine come with the strategy's own subsystem.

#include "model/Node.h"
#include "model/RetrainParts.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace corv {

class TradeObject : public Node, public RetrainParts {
public:
    // Names of the strategy's outputs after output 1 (the strategy's own name), in output order.
    static const QStringList& OutputNames();
    static constexpr int kOutputCount = 22;

    TradeObject();
    ~TradeObject() override;

    // Names the strategy and gives its cluster the 22 output columns: the name, then the names of
    // OutputNames(); `outputs` 14 gives a strategy without its stop and limit price outputs.
    void Setup(const QString& strategyName, int outputs = kOutputCount);
    // Adds outputs 15 to 22 (the stop and limit prices) to a strategy with no more than 14.
    void zzz_SetupLimitStopOutputs();

    std::shared_ptr<datacluster> cluster() const override { return dc_; }

    // The chart has drawn the fill mark of the last bar's entry (exit).
    bool LastBar_Entry_Annotated = false;
    bool LastBar_Exit_Annotated = false;

    // Live-trading modes, oldest first; the current mode is the last entry (0 when none).
    std::vector<int16_t> IntegratedTradingModes;
    int16_t ActiveIntegratedTradingMode() const
    {
        return IntegratedTradingModes.empty() ? int16_t(0) : IntegratedTradingModes.back();
    }
    // The point value the strategy trades with, and whether it is its own.
    bool PointValueFlag = false;
    float PointValue = 1;

    // LEAST FORM of the saved form: marker -987654321, class 180, version 1, name, point-value
    // flag, point value, the mode history (an Integer array, or Empty), the cluster. The let
    // stores an own point value in QORTEX1.GlobalOldPointValue.
    rt::Variant propertyarray() override;
    void setPropertyarray(const rt::Variant& a) override;
    // Rule groups: enabled, and their number of condition or price inputs.
    bool LongEntryFlag = false, LongTrailingFlag = false, LongExitFlag = false;
    bool ShortEntryFlag = false, ShortTrailingFlag = false, ShortExitFlag = false;
    int16_t LongEntryCount = 0, LongTrailingCount = 0, LongExitCount = 0;
    int16_t ShortEntryCount = 0, ShortTrailingCount = 0, ShortExitCount = 0;
    // Order types: 1 Market, 2 Stop, 3 Limit, 4 StopLimit, 5 MarketClose.
    int16_t LongEntryOrderType = 1, LongExitOrderType = 1, ShortEntryOrderType = 1, ShortExitOrderType = 1;
    // Live (integrated) trading: the strategy trades live (its mode is the last entry of
    // IntegratedTradingModes above).
    bool ActiveTradingFlag = false;
    // Clears the strategy's live-trading history (modes, ActiveTradingFlag).
    void IntegratedTrades_Clear();
    // The data-source collection walk goes on to the strategy's inputs (once per walk).
    using Node::OBJ_FileCollect;
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount) override;

    // Retraining: the refresh's flag, the back-tested state and the optimisation settings.
    bool RetrainRebacktestFlag = false;
    bool strategybacktested = true;
    bool OptimizeAcrossChartPages = false;
    bool ParamOptimizationFlag = false;
    bool InputSelectionFlag = false;
    bool retrainRebacktestFlag() const override { return RetrainRebacktestFlag; }
    void setRetrainRebacktestFlag(bool value) override { RetrainRebacktestFlag = value; }
    bool trainedState() const override { return strategybacktested; }
    void setTrainedState(bool value) override { strategybacktested = value; }
    bool optimizeAcrossChartPages() const override { return OptimizeAcrossChartPages; }
    bool optimised() const override { return ParamOptimizationFlag || InputSelectionFlag; }
    // The bar dates of the last order shown in the alerts and orders window and of the last order
    // sound (0: none yet); a modified strategy starts both again.
    double LastWindowDate = 0;
    double LastSoundDate = 0;

private:
    std::shared_ptr<datacluster> dc_;
};

namespace ObjectModule {
// Registers the strategy as the class archiving makes for code 180; the program does this once
// at start.
void RegisterTradeClass();
} // namespace ObjectModule

} // namespace corv
