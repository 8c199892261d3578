#include "trading/TradeObject.h"

#include "core/err/ProcFrame.h"
#include "model/datacluster.h"

namespace corv {

const QStringList& TradeObject::OutputNames()
{
    static const QStringList names{
        "High", "Low", "Open",
        "Long Entry Signal", "Long Entry Price", "Long Trailing Stop", "Long Exit Signal", "Long Exit Price",
        "Short Entry Signal", "Short Entry Price", "Short Trailing Stop", "Short Exit Signal", "Short Exit Price",
        "Long Entry Stop Price", "Long Entry Limit Price", "Long Exit Stop Price", "Long Exit Limit Price",
        "Short Entry Stop Price", "Short Entry Limit Price", "Short Exit Stop Price", "Short Exit Limit Price"};
    return names;
}

TradeObject::TradeObject() : dc_(std::make_shared<datacluster>())
{
    Object_Type = ObjType::kTradingStrategy;
    dc_->Setup(0, 6.0, 0);
}

TradeObject::~TradeObject() = default;

void TradeObject::Setup(const QString& strategyName, int outputs)
{
    CORV_PROC("TradeObject", "Setup");
    name = strategyName;
    if (dc_->numberoutputs() == 0) {
        dc_->AddOutput(strategyName);
        for (int k = 2; k <= outputs && k <= kOutputCount; ++k)
            dc_->AddOutput(OutputNames()[k - 2]);
    } else {
        dc_->ChangeOutput(1, strategyName);
    }
}

void TradeObject::zzz_SetupLimitStopOutputs()
{
    CORV_PROC("TradeObject", "zzz_SetupLimitStopOutputs");
    if (dc_->numberoutputs() > 14)
        return;
    for (int k = dc_->numberoutputs() + 1; k <= kOutputCount; ++k)
        dc_->AddOutput(OutputNames()[k - 2]);
}

void TradeObject::IntegratedTrades_Clear()
{
    ActiveTradingFlag = false;
    ActiveIntegratedTradingMode = 0;
}

} // namespace corv
