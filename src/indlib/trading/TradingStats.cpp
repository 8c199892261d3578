// Trading statistics indicator: replays a strategy's trades bar by bar with its position sizing,
// commissions, margin and point value, books every closed trade into the statistics of all,
// long and short trades, marks the open trade to market and writes the selected statistic on
// every row. Prediction profit: scores a prediction series as threshold trades.

#include "indlib/frame/Frame.h"
#include "indlib/trading/TradeEvents.h"

#include <tqrind32/trading.h>

#include <cmath>
#include <cstdint>

using namespace corv::indlib;
using namespace corv::indlib::trade;

namespace {

// Statistic fields in the order of their codes: code = 3050 + 3 x field + group.
enum Field : int {
    kReturns, kReturnOnAccount, kNetProfit, kGrossProfit, kGrossLoss, kProfitLossRatio, kPercentProfitable,
    kTrades, kWinners, kLosers, kLargestWin, kLargestLoss, kAverageTrade, kAverageWin, kAverageLoss,
    kWinLossRatio, kMaxConsecutiveWinners, kMaxConsecutiveLosers, kBars, kAverageSpan, kWinningBars,
    kAverageWinningSpan, kLosingBars, kAverageLosingSpan, kLongestSpan, kLongestWinningSpan,
    kLongestLosingSpan, kLargestShares, kLargestWinningShares, kLargestLosingShares, kShares,
    kAverageShares, kWinningShares, kAverageWinningShares, kLosingShares, kAverageLosingShares,
    kCommissions, kMaxOpenDrawdown, kRequiredAccount, kMaxDrawdown, kLargestValueLessNet,
    kCurrentDrawdown, kOpenAdverse, kNetPlusOpen, kOpenProfit, kConsecutiveWinners, kConsecutiveLosers,
    kFieldCount
};
constexpr int kFirstCode = 3050;
constexpr int kLastCode = kFirstCode + 3 * kFieldCount - 1;  // 3190

struct Group
{
    float f[kFieldCount] = {};
    float previousProfit = 0.0f;
    float peak = 0.0f;
};

struct Settings
{
    double pointValue;
    int fixedSharesFlag, fixedShares, fixedDollarFlag;
    double fixedDollar, entryTradeDollar, entryTradePercent, entryShareDollar, exitTradeDollar,
        exitTradePercent, exitShareDollar, marginPerContract, marginPerShare, accountBalance;
    int roundLot;
};

inline int truncToInt(float v)
{
    if (!(std::fabs(v) < 2.0e9f)) return 0;
    return static_cast<int>(v);
}

class Replay
{
public:
    explicit Replay(const Settings& s) : s_(s) {}

    Group groups[3];  // all, long, short
    int side = kFlat;

    void openTrade(int newSide, float entry)
    {
        side = newSide;
        e_ = entry;
        const double pv = s_.pointValue, e = entry;
        c_ = s_.marginPerContract > 0.0 ? s_.marginPerContract : pv * e;
        double m = 100.0;
        if (!(s_.marginPerContract > 0.0) && s_.marginPerShare > 0.0 && s_.marginPerShare < 100.0) m = s_.marginPerShare;
        if (s_.fixedSharesFlag != 0) {
            shares_ = s_.fixedShares;
        } else {
            const bool onBalance = s_.fixedDollarFlag == 0;
            const double q = onBalance ? s_.accountBalance : s_.fixedDollar;
            double k;
            if (s_.entryTradePercent < 100.0) {
                // On the account balance the factor 0.01 and the 1 are Singles.
                const double hundredth = onBalance ? double(0.01f) : 0.01;
                const double one = onBalance ? double(1.0f) : 1.0;
                k = (q - s_.entryTradeDollar) * (one - s_.entryTradePercent * hundredth);
            } else {
                k = q - s_.entryTradeDollar;
            }
            const double u = c_ * m * 0.01 + s_.entryShareDollar;
            const double ratio = k / u;
            if (ratio > 10000000.0) {
                shares_ = 10000000;
            } else if (!(ratio > -2.0e9)) {  // not a number, or hopelessly negative: no trade
                shares_ = 0;
            } else {
                shares_ = static_cast<int>(ratio);
                if (s_.roundLot > 1) shares_ = s_.roundLot * (shares_ / s_.roundLot);
            }
        }
        entryCommission_ = 0.0;
        if (shares_ <= 0) return;
        const double sh = shares_;
        entryCommission_ = sh * s_.entryShareDollar + s_.entryTradeDollar;
        if (s_.entryTradePercent < 100.0) entryCommission_ += sh * s_.entryTradePercent * pv * e * 0.01;
        addCommission(entryCommission_);
    }

    void markToMarket(float price)
    {
        if (shares_ <= 0) return;
        const double sh = shares_, pv = s_.pointValue, e = e_, q = price;
        const double o = side == kLong ? sh * pv * q - sh * pv * e - entryCommission_
                                       : sh * pv * e - sh * pv * q - entryCommission_;
        setOpenValues(o, adverse());
    }

    void closeTrade(float exit)
    {
        const int g = groupOf(side);
        side = kFlat;
        if (shares_ <= 0) {
            entryCommission_ = 0.0;
            return;
        }
        const double sh = shares_, pv = s_.pointValue, e = e_, x = exit;
        double exitCommission = sh * s_.exitShareDollar + s_.exitTradeDollar;
        if (s_.exitTradePercent < 100.0) exitCommission += sh * pv * x * s_.exitTradePercent * 0.01;
        addCommission(exitCommission, g);
        double capital;
        if (s_.marginPerContract != 0.0) capital = sh * s_.marginPerContract;
        else if (s_.marginPerShare > 0.0) capital = sh * e * s_.marginPerShare * pv * 0.01;
        else capital = sh * e * pv;
        const double profit = g == 1 ? sh * pv * x - sh * e * pv - exitCommission - entryCommission_
                                     : sh * e * pv - sh * pv * x - exitCommission - entryCommission_;
        if (e != 0.0) tradeReturn_ = profit * 100.0 / (capital + entryCommission_);
        const double a = adverse(g);
        setOpenValues(profit, a, g);
        book(g, profit, a);
        s_.accountBalance += profit;
        if (s_.accountBalance < 0.0) s_.accountBalance = 0.0;
        entryCommission_ = 0.0;
    }

    void startBars() { bars_ = 1; }
    void countBar() { ++bars_; }
    void resetWorst() { worst_ = e_; }
    void worseLow(float low)
    {
        if (isPresent(low) && low < worst_) worst_ = low;
    }
    void worseHigh(float high)
    {
        if (isPresent(high) && high > worst_) worst_ = high;
    }
    void clearOpen(int g)
    {
        groups[g].f[kOpenProfit] = 0.0f;
        groups[g].f[kOpenAdverse] = 0.0f;
    }

private:
    static int groupOf(int sd) { return sd == kShort ? 2 : 1; }

    double adverse(int g = 0) const
    {
        const int sd = g == 0 ? side : (g == 1 ? kLong : kShort);
        const double sh = shares_, pv = s_.pointValue;
        return sd == kLong ? sh * (pv * e_ - pv * worst_) : sh * (pv * worst_ - pv * e_);
    }

    void addCommission(double c, int g = 0)
    {
        if (g == 0) g = groupOf(side);
        groups[0].f[kCommissions] = float(double(groups[0].f[kCommissions]) + c);
        groups[g].f[kCommissions] = float(double(groups[g].f[kCommissions]) + c);
    }

    void setOpenValues(double open, double a, int g = 0)
    {
        if (g == 0) g = groupOf(side);
        for (int k : {0, g}) {
            Group& gr = groups[k];
            gr.f[kOpenProfit] = float(open);
            gr.f[kOpenAdverse] = float(a);
            gr.f[kCurrentDrawdown] = float(double(gr.peak) - double(gr.f[kNetProfit]) + a);
            gr.f[kNetPlusOpen] = float(double(gr.f[kNetProfit]) + open);
        }
    }

    void book(int g, double profit, double a)
    {
        const double value = double(shares_) * c_;
        for (int k : {0, g}) {
            float* f = groups[k].f;
            f[kMaxDrawdown] = float(std::max(double(f[kMaxDrawdown]), double(groups[k].peak) - double(f[kNetProfit]) + a));
            f[kLargestValueLessNet] = float(std::max(double(f[kLargestValueLessNet]), value - double(f[kNetProfit])));
        }
        const double b = bars_, sh = shares_;
        for (int k : {0, g}) {
            Group& gr = groups[k];
            float* f = gr.f;
            auto add = [&](Field i, double v) { f[i] = float(double(f[i]) + v); };
            auto raise = [&](Field i, double v) { f[i] = float(std::max(double(f[i]), v)); };
            add(kReturns, tradeReturn_);
            add(kNetProfit, profit);
            add(kTrades, 1.0);
            add(kBars, b);
            raise(kLongestSpan, b);
            raise(kLargestShares, sh);
            add(kShares, sh);
            if (profit > 0.0) {
                add(kGrossProfit, profit);
                add(kWinners, 1.0);
                raise(kLargestWin, profit);
                if (gr.previousProfit > 0.0f) {
                    add(kConsecutiveWinners, 1.0);
                    raise(kMaxConsecutiveWinners, f[kConsecutiveWinners]);
                } else {
                    f[kConsecutiveWinners] = 0.0f;
                }
                add(kWinningBars, b);
                raise(kLongestWinningSpan, b);
                if (f[kNetProfit] > gr.peak) gr.peak = f[kNetProfit];
                raise(kLargestWinningShares, sh);
                add(kWinningShares, sh);
            } else if (profit < 0.0) {
                add(kGrossLoss, -profit);
                add(kLosers, 1.0);
                raise(kLargestLoss, -profit);
                if (gr.previousProfit < 0.0f) {
                    add(kConsecutiveLosers, 1.0);
                    raise(kMaxConsecutiveLosers, f[kConsecutiveLosers]);
                } else {
                    f[kConsecutiveLosers] = 0.0f;
                }
                add(kLosingBars, b);
                raise(kLongestLosingSpan, b);
                raise(kLargestLosingShares, sh);
                add(kLosingShares, sh);
            }
            raise(kMaxOpenDrawdown, a);
            gr.previousProfit = float(profit);
            const double gp = f[kGrossProfit], gl = f[kGrossLoss];
            f[kProfitLossRatio] = gl == 0.0 ? 0.0f : float(gp / gl);
            if (f[kTrades] > 0.0f) {
                const double n = f[kTrades];
                f[kPercentProfitable] = float(double(f[kWinners]) * 100.0 / n);
                f[kAverageTrade] = float(double(f[kNetProfit]) / n);
                f[kAverageSpan] = float(double(f[kBars]) / n);
                f[kAverageShares] = float(double(f[kShares]) / n);
            }
            if (f[kWinners] > 0.0f) {
                const double n = f[kWinners];
                f[kAverageWin] = float(gp / n);
                f[kAverageWinningSpan] = float(double(f[kWinningBars]) / n);
                f[kAverageWinningShares] = float(double(f[kWinningShares]) / n);
            }
            if (f[kLosers] > 0.0f) {
                const double n = f[kLosers];
                f[kAverageLoss] = float(gl / n);
                f[kAverageLosingSpan] = float(double(f[kLosingBars]) / n);
                f[kAverageLosingShares] = float(double(f[kLosingShares]) / n);
            }
            if (f[kAverageLoss] > 0.0f) f[kWinLossRatio] = float(double(f[kAverageWin]) / double(f[kAverageLoss]));
            if (s_.marginPerContract == 0.0)
                f[kRequiredAccount] = f[kLargestValueLessNet];
            else
                f[kRequiredAccount] = float(s_.marginPerContract * double(f[kLargestShares]) + std::fabs(double(f[kMaxDrawdown])));
            if (f[kRequiredAccount] != 0.0f)
                f[kReturnOnAccount] = float(double(f[kNetProfit]) * 100.0 / double(f[kRequiredAccount]));
        }
    }

    Settings s_;
    float e_ = 0.0f;
    double c_ = 0.0;
    int shares_ = 0;
    double entryCommission_ = 0.0;
    double tradeReturn_ = 0.0;
    long bars_ = 0;
    float worst_ = 0.0f;
};

} // namespace

extern "C" {

TQRIND32_API std::int16_t trading_stats_indicator(std::int32_t code, float pointValue, float fixedSharesFlag,
                                                  float fixedShares, float fixedDollarFlag, float fixedDollar,
                                                  float entryCommissionTradeDollar, float entryCommissionTradePercent,
                                                  float entryCommissionShareDollar, float exitCommissionTradeDollar,
                                                  float exitCommissionTradePercent, float exitCommissionShareDollar,
                                                  float marginPerContract, float marginPerShare, float accountBalance,
                                                  float roundLotTrading)
{
    const Settings settings{pointValue, truncToInt(fixedSharesFlag), truncToInt(fixedShares),
                            truncToInt(fixedDollarFlag), fixedDollar, entryCommissionTradeDollar,
                            entryCommissionTradePercent, entryCommissionShareDollar, exitCommissionTradeDollar,
                            exitCommissionTradePercent, exitCommissionShareDollar, marginPerContract,
                            marginPerShare, accountBalance, truncToInt(roundLotTrading)};
    FloatColumn c[8];
    for (int k = 0; k < 8; ++k) {
        c[k] = operand(k);
        if (c[k].empty()) return kStatusDone;  // nothing registered to replay
    }
    std::ptrdiff_t rows = c[0].n;
    for (int k = 1; k < 8; ++k) rows = std::min(rows, c[k].n);
    const FloatColumn &out = c[0], &close = c[1], &high = c[2], &low = c[3], &le = c[4], &lx = c[5], &se = c[6],
                      &sx = c[7];
    std::ptrdiff_t lastPrice = close.n - 1;
    while (lastPrice > 0 && isMissing(close[lastPrice])) --lastPrice;

    const bool known = code >= kFirstCode && code <= kLastCode;
    const int field = known ? (code - kFirstCode) / 3 : 0;
    const int group = known ? (code - kFirstCode) % 3 : 0;
    Replay r(settings);
    return withStore([&](auto store) {
        for (std::ptrdiff_t i = 0; i < rows; ++i) {
            const float price = close[i];
            bool roundTrip = false;
            if (r.side == kLong) {
                r.countBar();
                if (isFill(lx[i])) {
                    r.closeTrade(lx[i]);
                } else {
                    r.worseLow(low[i]);
                    if (isPresent(price)) r.markToMarket(price);
                }
            } else if (r.side == kShort) {
                r.countBar();
                if (isFill(sx[i])) {
                    r.closeTrade(sx[i]);
                } else {
                    r.worseHigh(high[i]);
                    if (isPresent(price)) r.markToMarket(price);
                }
            }
            if (isFill(le[i])) {
                r.openTrade(kLong, le[i]);
                r.startBars();
                r.resetWorst();
                r.worseLow(low[i]);
                if (isPresent(price)) r.markToMarket(price);
                if (isFill(lx[i])) {
                    r.closeTrade(lx[i]);
                    roundTrip = true;
                }
            }
            if (isFill(se[i])) {
                r.openTrade(kShort, se[i]);
                r.startBars();
                r.resetWorst();
                r.worseHigh(high[i]);
                if (isPresent(price)) r.markToMarket(price);
                if (isFill(sx[i])) {
                    r.closeTrade(sx[i]);
                    roundTrip = true;
                }
            }
            if (!roundTrip) {
                if (r.side == kFlat) {
                    for (int g = 0; g < 3; ++g) r.clearOpen(g);
                } else {
                    r.clearOpen(r.side == kLong ? 2 : 1);
                }
            }
            if (i == lastPrice && r.side != kFlat && isPresent(price)) r.closeTrade(price);
            if (known) store.value(&out[i], r.groups[group].f[field]);
            else out[i] = kMissing;
        }
        return kStatusDone;
    });
}

TQRIND32_API double prediction_profit(std::int32_t n, const double* baseline, const double* prediction,
                                      const double* price, const double* fill, std::int32_t* trades,
                                      std::int32_t longEnabled, float longEntryLevel, float longExitLevel,
                                      std::int32_t shortEnabled, float shortEntryLevel, float shortExitLevel,
                                      std::int32_t subtractBaseline)
{
    constexpr double kNone = -99999.0;
    auto valid = [](double v) { return v < 3.3E38; };
    std::int32_t count = 0;
    if (trades) *trades = 0;
    if (n < 1 || prediction == nullptr || price == nullptr || fill == nullptr ||
        (subtractBaseline != 0 && baseline == nullptr))
        return kNone;
    double total = 0.0, last = 0.0, longEntry = 0.0, shortEntry = 0.0;
    bool longOpen = false, shortOpen = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const double m = prediction[i] - (subtractBaseline != 0 ? baseline[i] : 0.0);
        if (valid(price[i])) last = price[i];
        if (i >= n - 1 || !valid(price[i]) || !valid(fill[i])) continue;
        const double f = fill[i];
        auto entryPrice = [&] {
            if (f != 0.0) return f;
            return i > 0 ? price[i - 1] : price[i];
        };
        bool longTest;
        if (longOpen && m < double(longExitLevel)) {
            longOpen = false;
            total += (f - longEntry) * 100.0 / longEntry;
            longTest = true;
        } else {
            if (shortOpen && m > double(shortExitLevel)) {
                shortOpen = false;
                total += (shortEntry - f) * 100.0 / shortEntry;
            }
            longTest = !longOpen;
        }
        if (longTest) {
            if (longEnabled != 0 && m > double(longEntryLevel)) {
                const double p = entryPrice();
                if (p != 0.0) {
                    longOpen = true;
                    longEntry = p;
                    ++count;
                }
                continue;  // the row ends either way
            }
        }
        if (!shortOpen && shortEnabled != 0 && m < double(shortEntryLevel)) {
            const double p = entryPrice();
            if (p != 0.0) {
                shortOpen = true;
                shortEntry = p;
                ++count;
            }
        }
    }
    if (longOpen) total += (last - longEntry) * 100.0 / longEntry;
    if (shortOpen) total += (shortEntry - last) * 100.0 / shortEntry;
    if (trades) *trades = count;
    if (count == 0 || (longEnabled == 0 && shortEnabled == 0)) return kNone;
    return total;
}

} // extern "C"
