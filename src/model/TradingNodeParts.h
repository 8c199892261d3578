#pragma once
// What the chart's data catalogue and content operations read of the two trading nodes beside
// the node protocol: a prediction's simulated trading and the positions of its trading price
// inputs. The prediction node implements it; a node without it counts as a prediction without
// simulated trading.

#include <cstdint>

namespace corv {

class PredictionTradingParts {
public:
    virtual ~PredictionTradingParts() = default;
    // -1 with simulated trading, 0 without, 999 after reading a saved form older than 1.13.
    virtual int16_t profitflag() const = 0;
    virtual bool BuyLongFlag() const = 0;
    virtual bool SellShortFlag() const = 0;
    // Input positions of the trading price inputs (0 for one not used).
    virtual int16_t PriceIndex() const = 0;
    virtual int16_t HighPriceIndex() const = 0;
    virtual int16_t LowPriceIndex() const = 0;
    virtual int16_t OpenPriceIndex() const = 0;
};

} // namespace corv
