// Every row of the built catalogue (indlst.bin in the program folder) set up with its default
// parameters, as the indicator wizard does, and evaluated over 2,000 daily bars of an example
// instrument: no error escapes; for the rows the library or the node computes, no evaluation
// message is shown, the output has a row per bar, and only the rows listed below give an
// output without a single value.

#include "IndicatorNodeTestSupport.h"

#include "core/rt/Missing.h"
#include "indicators/CatalogueFiles.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/StrategyPasses.h"
#include "programs/exampledata/ExampleSeries.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace corv::test {
namespace {

constexpr int kBars = 2000;

// Columns of the price source, in output order.
enum Column { kOpen = 1, kHigh, kLow, kClose, kVolume, kUpFlag };

// The last 2,000 daily bars of the first example instrument, with a true/false column (the close
// above the open) for the inputs that take a condition.
std::shared_ptr<SourceNode> examplePrices()
{
    const auto bars = exampledata::generate(exampledata::instruments().front());
    const size_t from = bars.dates.size() - kBars;
    const auto tail = [from](const auto& v) { return std::vector(v.begin() + ptrdiff_t(from), v.end()); };
    std::vector<float> up;
    for (size_t r = from; r < bars.dates.size(); ++r)
        up.push_back(bars.close[r] > bars.open[r] ? 1.0f : 0.0f);
    return node<SourceNode>("EXMP", tail(bars.dates),
                            std::vector<std::vector<float>>{tail(bars.open), tail(bars.high), tail(bars.low),
                                                            tail(bars.close), tail(bars.volume), up},
                            QStringList{"Open", "High", "Low", "Close", "Volume", "Up"});
}

// A trading strategy over the prices with its 22 outputs: long for 20 bars from every 40th bar,
// short for the next 20, filled at the open of the signal bar, trailing stops 2% away.
class ExampleStrategy : public SourceNode, public StrategyFeedParts {
public:
    explicit ExampleStrategy(const SourceNode& prices)
        : SourceNode("Sys", std::vector<double>(prices.dc->IndexColumn()->values().begin(),
                                                prices.dc->IndexColumn()->values().end()),
                     columns(prices), names())
    {
        Object_Type = ObjType::kTradingStrategy;
    }
    void splitDates(double& TestSetStartDate, double& OutofSampleStartDate) const override
    {
        TestSetStartDate = 0;
        OutofSampleStartDate = 0;
    }
    std::array<float, 16> tradingParameters() const override
    {
        std::array<float, 16> p{};
        p[1] = 1;      // point value
        p[2] = 1;      // fixed shares
        p[3] = 100;
        p[14] = 0;     // account balance unused with fixed shares
        p[15] = 1;     // round lot
        return p;
    }

private:
    static QStringList names()
    {
        QStringList n{"Sys"};
        for (int k = 2; k <= 22; ++k)
            n << QStringLiteral("Out%1").arg(k);
        return n;
    }
    static std::vector<std::vector<float>> columns(const SourceNode& prices)
    {
        const auto col = [&](int c) {
            const auto v = prices.output(c)->values();
            return std::vector<float>(v.begin(), v.end());
        };
        const auto open = col(kOpen);
        const auto high = col(kHigh);
        const auto low = col(kLow);
        const size_t n = open.size();
        // Signal columns hold 0 on the bars without a signal, fill columns the missing value.
        std::vector<std::vector<float>> out(22, std::vector<float>(n, kMissingFloat));
        for (int signal : {5, 8, 10, 13})
            out[size_t(signal - 1)].assign(n, 0.0f);
        out[1] = high;
        out[2] = low;
        out[3] = open;
        float position = 0;
        for (size_t r = 0; r < n; ++r) {
            const size_t phase = r % 40;
            const auto mark = [&](int signal, int price) {
                out[size_t(signal - 1)][r] = 1;
                out[size_t(price - 1)][r] = open[r];
            };
            if (phase == 0) {
                mark(5, 6); // long entry
                position = 1;
            } else if (phase == 19) {
                mark(8, 9); // long exit
                position = 0;
            } else if (phase == 20) {
                mark(10, 11); // short entry
                position = -1;
            } else if (phase == 39) {
                mark(13, 14); // short exit
                position = 0;
            }
            out[0][r] = position;
            out[6][r] = low[r] * 0.98f;  // long trailing stop
            out[11][r] = high[r] * 1.02f; // short trailing stop
            for (size_t k = 14; k < 22; ++k)
                out[k][r] = k % 2 == 0 ? low[r] * 0.97f : high[r] * 1.03f;
        }
        return out;
    }
};

class CatalogueSmokeTest : public IndicatorNodeTest {
protected:
    void SetUp() override
    {
        prices->answerMode3 = true; // the chart page's instrument, for the chart-page rows
        QFile f(QStringLiteral(CORV_PROGRAM_DIR "/indlst.bin"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the catalogue has not been built";
        static_cast<QORTEX1::IndicatorTable&>(QORTEX1::globals()) =
            QORTEX1::readIndicatorFile(f.readAll(), QStringLiteral("indlst.bin"));
        strategyOutputs = std::make_shared<CollectionObject>();
        for (int k = 1; k <= 22; ++k)
            strategyOutputs->items.add(rt::Variant::fromObject(strategy->ref(k, strategy)));
    }

    // The price column a series parameter of that type code defaults to.
    int columnFor(int16_t code) const
    {
        switch (code / 100) {
        case 2: return kOpen;
        case 3: return kHigh;
        case 4: return kLow;
        case 6: return kVolume;
        case 92: return kUpFlag;
        case 1:
        case 5:
        case 95: return kClose;
        default: return kVolume; // breadth and other counts: a positive series
        }
    }

    // Sets row `i` up with its default parameters, as the wizard does, and evaluates it; with
    // `asRow` the evaluation runs the function code of that row instead.
    std::shared_ptr<IndicatorObject> evaluate(int16_t i, int16_t asRow = 0)
    {
        const auto& q = QORTEX1::globals();
        rt::Collection values;
        std::vector<QString> texts(1);
        for (int p = 1; p <= q.number_param[size_t(i)]; ++p) {
            const int16_t code = q.param_code[size_t(i)][size_t(p)];
            if (code >= 20000) {
                values.add(rt::Variant::fromObject(strategyOutputs));
                texts.push_back(QStringLiteral("Sys"));
            } else if (code >= 100) {
                const int c = columnFor(code);
                values.add(rt::Variant::fromObject(prices->ref(c, prices)));
                texts.push_back(prices->output(c)->name);
            } else {
                values.add(rt::Variant::fromDouble(q.param_default[size_t(i)][size_t(p)]));
                texts.push_back(QString());
            }
        }
        auto ind = node<IndicatorObject>();
        ind->Setup(i, values, texts, 6.0, 0, prices->ref(kClose, prices), std::make_shared<datacluster>());
        if (asRow != 0)
            ind->indicator = asRow;
        ind->Refresh(0, 0, ++pass, 0, rt::Variant(), -1, -1);
        return ind;
    }

    std::shared_ptr<SourceNode> prices = examplePrices();
    std::shared_ptr<ExampleStrategy> strategy = node<ExampleStrategy>(*prices);
    std::shared_ptr<CollectionObject> strategyOutputs;
    int32_t pass = 0;
};

TEST_F(CatalogueSmokeTest, EveryRowEvaluatesWithItsDefaults)
{
    const auto& q = QORTEX1::globals();
    ASSERT_EQ(q.number_indicators, 964);
    QStringList escaped, messages, wrongLength, allMissing;
    for (int16_t i = 1; i <= q.number_indicators; ++i) {
        const QString row = QStringLiteral("%1 %2 (%3)").arg(i).arg(q.indabbr[size_t(i)]).arg(q.ind_dll_number[size_t(i)]);
        boxes->calls.clear();
        const int16_t code = q.ind_dll_number[size_t(i)];
        // Two kinds of row are only set up and refreshed here, with nothing escaping: the
        // statistics across chart pages, which take their rows and messages from a chart-page
        // cluster of several pages, and the outside computations (codes 10000 and above), which
        // need a library routine, worksheet or model that the catalogue row does not name.
        const bool ownComputation = (code < 6100 || code > 6109) && code < 10000;
        try {
            const auto ind = evaluate(i);
            const auto out = ind->data().OutputColumn(V(1))->values();
            if (ownComputation) {
                if (ind->data().NumberRows() != kBars || out.size() != size_t(kBars))
                    wrongLength << row + QStringLiteral(": %1 rows").arg(out.size());
                if (std::all_of(out.begin(), out.end(), [](float v) { return v == kMissingFloat; }))
                    allMissing << row;
            }
        } catch (const std::exception& e) {
            escaped << row + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        }
        if (ownComputation)
            for (const QString& p : boxes->prompts())
                messages << row + QStringLiteral(": ") + p;
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(wrongLength.isEmpty()) << wrongLength.join('\n').toStdString();
    // The inverse sine and cosine of the close, a price far outside -1..1, have no value.
    const QStringList outsideTheirDomain{"625 ASinDeg (5004)", "626 ASinRad (5005)", "631 ACosDeg (5010)",
                                         "632 ACosRad (5011)"};
    EXPECT_EQ(allMissing, outsideTheirDomain) << allMissing.join('\n').toStdString();
}

// Codes that share one computation give the same output from the same registered inputs; what
// tells such indicators apart is only what their catalogue rows register.
TEST_F(CatalogueSmokeTest, CodesSharingAComputationGiveTheSameOutput)
{
    const std::pair<int16_t, int16_t> pairs[] = {{3500, 3501}, {3503, 3509}, {4000, 4001}, {4057, 4069},
                                                 {4013, 4017}, {4500, 4501}};
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(QStringLiteral("%1 and %2").arg(a).arg(b).toStdString());
        const int16_t rowA = QORTEX1::ind_getnumber(a);
        const int16_t rowB = QORTEX1::ind_getnumber(b);
        ASSERT_GT(rowA, 0);
        ASSERT_GT(rowB, 0);
        const auto first = evaluate(rowA);
        const auto second = evaluate(rowA, rowB);
        const auto out = valuesOf(*first->data().OutputColumn(V(1)));
        EXPECT_EQ(out, valuesOf(*second->data().OutputColumn(V(1))));
        EXPECT_FALSE(std::all_of(out.begin(), out.end(), [](float v) { return v == kMissingFloat; }));
    }
}

} // namespace
} // namespace corv::test
