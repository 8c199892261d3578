#include "model/ChartPageStatistics.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Missing.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corv::ChartPageStatistics {

namespace {

// One row of all pages: page k's value (valid or not) at values[k].
struct Row {
    const float* values;
    int32_t pages;
};

// Page k's result of the current row goes to result[k].
struct Sink {
    float* result;
    int32_t pages;
    void put(int32_t k, float v) const { result[k] = v; }
    void all(float v) const { std::fill_n(result, pages, v); }
};

// Working rows of the rank: the valid values in page order (padded to whole blocks with NaN,
// which is never greater than anything), their pages, and how many earlier pages share each
// count.
struct RankWork {
    static constexpr int32_t kBlock = 8;
    float* valid;
    int32_t* page;
    int32_t* tiesSeen;
};

// Ranks from the top: 1 for the highest value, equal values in page order. A valid value's rank
// is 1 + the number of greater values + the number of earlier pages with the same value; pages
// of one value all see the same number of greater values, and pages of different values never
// do, so the earlier equal pages are those that came with the same count. The rank from the
// bottom is n + 1 minus the rank from the top: 1 for the lowest value, and among equal values
// the later page first.
//
// The counting is the hot loop of the statistics (it grows with the square of the number of
// pages): it is built for processors with and without 256-bit vectors, chosen at load time.
[[gnu::target_clones("avx2", "default")]] void rankRow(const Row& r, const Sink& s, RankWork& w, bool fromTop)
{
    int32_t n = 0;
    for (int32_t k = 0; k < r.pages; ++k) {
        const float v = r.values[k];
        if (isChartPageValid(v)) {
            w.valid[n] = v;
            w.page[n] = k;
            ++n;
        } else {
            s.put(k, kMissingFloat);
        }
    }
    const int32_t padded = (n + RankWork::kBlock - 1) / RankWork::kBlock * RankWork::kBlock;
    std::fill(w.valid + n, w.valid + padded, std::numeric_limits<float>::quiet_NaN());
    std::fill_n(w.tiesSeen, n, 0);
    const float* valid = w.valid;
    for (int32_t i = 0; i < n; ++i) {
        const float v = valid[i];
        int32_t greater[RankWork::kBlock] = {};
        for (int32_t j = 0; j < padded; j += RankWork::kBlock)
            for (int32_t l = 0; l < RankWork::kBlock; ++l)
                greater[l] += valid[j + l] > v ? 1 : 0;
        int32_t above = 0;
        for (int32_t g : greater)
            above += g;
        const int32_t rank = 1 + above + w.tiesSeen[above]++;
        s.put(w.page[i], float(fromTop ? rank : n + 1 - rank));
    }
}

void percentileRow(const Row& r, const Sink& s)
{
    bool any = false;
    float hi = 0;
    float lo = 0;
    for (int32_t k = 0; k < r.pages; ++k) {
        const float v = r.values[k];
        if (!isChartPageValid(v))
            continue;
        if (!any) {
            hi = lo = v;
            any = true;
        } else if (v > hi) {
            hi = v;
        } else if (v < lo) {
            lo = v;
        }
    }
    const double span = double(hi) - double(lo);
    for (int32_t k = 0; k < r.pages; ++k) {
        const float v = r.values[k];
        s.put(k, isChartPageValid(v) && hi != lo ? float(100.0 * (double(v) - double(lo)) / span) : kMissingFloat);
    }
}

template <bool Greater>
void extremeRow(const Row& r, const Sink& s)
{
    bool any = false;
    float result = kMissingFloat;
    for (int32_t k = 0; k < r.pages; ++k) {
        const float v = r.values[k];
        if (isChartPageValid(v) && (!any || (Greater ? v > result : v < result))) {
            result = v;
            any = true;
        }
    }
    s.all(result);
}

// The row's count of valid values and their 32-bit running sum.
struct Totals {
    int32_t n = 0;
    float sum = 0;
};

Totals totals(const Row& r)
{
    Totals t;
    for (int32_t k = 0; k < r.pages; ++k) {
        const float v = r.values[k];
        if (isChartPageValid(v)) {
            ++t.n;
            t.sum += v;
        }
    }
    return t;
}

float mean(const Totals& t) { return float(double(t.sum) / double(t.n)); }

// Sample standard deviation (divisor n - 1) of the row's valid values; needs n of at least 2.
float deviation(const Row& r, int32_t n)
{
    double sum = 0;
    for (int32_t k = 0; k < r.pages; ++k)
        if (isChartPageValid(r.values[k]))
            sum += double(r.values[k]);
    const double m = sum / double(n);
    double squares = 0;
    for (int32_t k = 0; k < r.pages; ++k) {
        if (isChartPageValid(r.values[k])) {
            const double d = double(r.values[k]) - m;
            squares += d * d;
        }
    }
    return float(std::sqrt(squares / double(n - 1)));
}

void zScoreRow(const Row& r, const Sink& s)
{
    const Totals t = totals(r);
    const float d = t.n >= 2 ? deviation(r, t.n) : 0.0f;
    if (d == 0.0f) {
        s.all(kMissingFloat);
        return;
    }
    const double m = double(mean(t));
    for (int32_t k = 0; k < r.pages; ++k) {
        const float v = r.values[k];
        s.put(k, isChartPageValid(v) ? float((double(v) - m) / double(d)) : kMissingFloat);
    }
}

void statisticRow(Statistic statistic, const Row& r, const Sink& s, RankWork& work)
{
    switch (statistic) {
    case Statistic::UpperRank:
        return rankRow(r, s, work, true);
    case Statistic::LowerRank:
        return rankRow(r, s, work, false);
    case Statistic::Percentile:
        return percentileRow(r, s);
    case Statistic::Max:
        return extremeRow<true>(r, s);
    case Statistic::Min:
        return extremeRow<false>(r, s);
    case Statistic::Sum: {
        const Totals t = totals(r);
        return s.all(t.n > 0 ? t.sum : kMissingFloat);
    }
    case Statistic::Avg: {
        const Totals t = totals(r);
        return s.all(t.n > 0 ? mean(t) : kMissingFloat);
    }
    case Statistic::Count:
        return s.all(float(totals(r).n));
    case Statistic::StndDev: {
        const int32_t n = totals(r).n;
        return s.all(n >= 2 ? deviation(r, n) : kMissingFloat);
    }
    case Statistic::ZScore:
        return zScoreRow(r, s);
    }
}

// Columns of a run. A column shorter than the run (or an output that is not there) is replaced
// by a working column: an input's rows beyond its own count as missing, and an output's rows
// are copied back only as far as the column reaches.
struct RunColumns {
    struct CopyBack {
        const float* from;
        ColumnObject* to;
    };
    int32_t rows = 0;
    std::vector<const float*> in;
    std::vector<float*> out;
    std::vector<std::vector<float>> spare;
    std::vector<CopyBack> copyBack;

    void addInput(ColumnObject* col)
    {
        const int32_t own = col ? std::min(col->NumberRows(), rows) : 0;
        if (own == rows) {
            in.push_back(col ? col->RowPointer(1) : nullptr);
            return;
        }
        auto& s = spare.emplace_back(size_t(rows), kMissingFloat);
        if (own > 0)
            std::copy_n(col->RowPointer(1), own, s.begin());
        in.push_back(s.data());
    }
    void addOutput(ColumnObject* col)
    {
        if (col && col->NumberRows() >= rows) {
            out.push_back(rows > 0 ? col->RowPointer(1) : nullptr);
            return;
        }
        auto& s = spare.emplace_back(size_t(rows), 0.0f);
        if (col && col->NumberRows() > 0)
            copyBack.push_back({s.data(), col});
        out.push_back(s.data());
    }
    void finish()
    {
        for (const auto& c : copyBack)
            std::copy_n(c.from, c.to->NumberRows(), c.to->RowPointer(1));
    }
};

// The procedure frame of each statistic (frames keep their names by address: literals only).
template <class F>
void inFrame(Statistic statistic, F&& body)
{
    switch (statistic) {
#define CORV_STATISTIC_FRAME(s, n)                                                                                     \
    case Statistic::s: {                                                                                               \
        CORV_PROC("IndicatorObject", n);                                                                               \
        return body();                                                                                                 \
    }
        CORV_STATISTIC_FRAME(UpperRank, "zzzz_ChartPageUpperRank")
        CORV_STATISTIC_FRAME(LowerRank, "zzzz_ChartPageLowerRank")
        CORV_STATISTIC_FRAME(Percentile, "zzzz_ChartPagePercentile")
        CORV_STATISTIC_FRAME(Max, "zzzz_ChartPageMax")
        CORV_STATISTIC_FRAME(Min, "zzzz_ChartPageMin")
        CORV_STATISTIC_FRAME(Sum, "zzzz_ChartPageSum")
        CORV_STATISTIC_FRAME(Avg, "zzzz_ChartPageAvg")
        CORV_STATISTIC_FRAME(Count, "zzzz_ChartPageCount")
        CORV_STATISTIC_FRAME(StndDev, "zzzz_ChartPageStndDev")
        CORV_STATISTIC_FRAME(ZScore, "zzzz_ChartPageZScore")
#undef CORV_STATISTIC_FRAME
    }
}

QString inputName(datacluster& cp, int32_t i)
{
    const auto& ref = cp.InputSourceOutObjs.item(i);
    return ref ? ref->name() : QString();
}

// The first words of both messages of the check.
QString checkHead(const EvaluatingNode& node, const datacluster& cp)
{
    return QStringLiteral("********* The chart page indicator ") + node.name + QStringLiteral(" (uniqueid=")
        + QString::number(node.uniqueid) + QStringLiteral(" dcuniqueid=") + QString::number(node.data->uniqueid)
        + QStringLiteral(" clusteruniqueid=") + QString::number(cp.uniqueid) + QStringLiteral(") is corrupted!")
        + QStringLiteral("\r\rThe chart page indicator in question points to ");
}

const QString kCheckTail = QStringLiteral(
    "  Whatever you recently did just prior to this data refresh caused the indicator to become corrupted.\r\r"
    "Please report whatever you did prior to the first time this message appeared to Tolvane Systems Group Tech "
    "Support.");

} // namespace

std::optional<Statistic> ofFunctionCode(int16_t code)
{
    if (code < kFirstFunctionCode || code > kLastFunctionCode)
        return std::nullopt;
    return Statistic(code - kFirstFunctionCode);
}

void RowKernel::compute(Statistic statistic, std::span<const float* const> in, std::span<float* const> out,
                        int32_t rows)
{
    const auto pages = int32_t(std::min(in.size(), out.size()));
    const size_t block = size_t(kBlockRows) * size_t(pages);
    values_.resize(block);
    results_.resize(block);
    const size_t padded = size_t(pages + RankWork::kBlock);
    rankValues_.resize(padded);
    rankPages_.resize(padded);
    tiesSeen_.resize(padded);
    RankWork work{rankValues_.data(), rankPages_.data(), tiesSeen_.data()};
    // Rows are taken in blocks, turned page-major to row-major and back, so that every column is
    // read and written in order.
    for (int32_t first = 0; first < rows; first += kBlockRows) {
        const int32_t count = std::min(kBlockRows, rows - first);
        for (int32_t k = 0; k < pages; ++k) {
            const float* from = in[size_t(k)] + first;
            for (int32_t b = 0; b < count; ++b)
                values_[size_t(b * pages + k)] = from[b];
        }
        for (int32_t b = 0; b < count; ++b)
            statisticRow(statistic, Row{&values_[size_t(b * pages)], pages}, Sink{&results_[size_t(b * pages)], pages},
                         work);
        for (int32_t k = 0; k < pages; ++k) {
            float* to = out[size_t(k)] + first;
            for (int32_t b = 0; b < count; ++b)
                to[b] = results_[size_t(b * pages + k)];
        }
    }
}

void zzzzzz_ChartPageIndicatorErrorCheck(const EvaluatingNode& node)
{
    CORV_PROC("IndicatorObject", "zzzzzz_ChartPageIndicatorErrorCheck");
    datacluster& cp = *node.data->chartpagecluster;
    const int32_t n = cp.NumberInputs();
    int32_t& faultPass = modeldetail::chartPageCheckRefreshId();
    for (int32_t i = 1; i < n; ++i) {
        const QString a = inputName(cp, i);
        for (int32_t j = i + 1; j <= n; ++j) {
            const QString b = inputName(cp, j);
            if (a != b)
                continue;
            if (modeldetail::developmentRun())
                ui::MsgBox(checkHead(node, cp) + a + QStringLiteral(" for one chart page and ") + b
                               + QStringLiteral(" for another chart page.") + kCheckTail,
                           ui::vbOKOnly);
            faultPass = node.LastNormalRefreshId;
            return;
        }
    }
    const int32_t chartPages = modeldetail::globalChartPageCount();
    if (n != chartPages && node.LastNormalRefreshId != faultPass) {
        if (modeldetail::developmentRun())
            ui::MsgBox(checkHead(node, cp) + QString::number(n) + QStringLiteral(" chart pages when in fact there are ")
                           + QString::number(chartPages) + QStringLiteral(" chart pages.") + kCheckTail,
                       ui::vbOKOnly);
        faultPass = node.LastNormalRefreshId;
    }
}

void run(Statistic statistic, const EvaluatingNode& node)
{
    err::guard([&] {
        inFrame(statistic, [&] {
            if (!node.data || !node.data->chartpagecluster)
                return;
            datacluster& cp = *node.data->chartpagecluster;
            const int32_t pages = cp.NumberInputs();
            const int32_t rows = cp.NumberRows();
            RunColumns cols;
            cols.rows = std::max(rows, 0);
            for (int32_t k = 1; k <= pages; ++k) {
                const auto key = rt::Variant::fromLong(k);
                cols.addInput(cp.InputColumn(key).get());
                cols.addOutput(k <= cp.numberoutputs() ? cp.OutputColumn(key).get() : nullptr);
            }
            zzzzzz_ChartPageIndicatorErrorCheck(node);
            if (rows > 0)
                RowKernel().compute(statistic, cols.in, cols.out, rows);
            cols.finish();
        });
    });
}

} // namespace corv::ChartPageStatistics
