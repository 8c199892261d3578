// Refresh once per pass, node-graph walks, date limits, checksum, clean-up, date look-up.

#include "ModelTestSupport.h"

#include "core/err/ErrorTitleStack.h"

#include <cmath>
#include <limits>

using namespace corv;
using namespace corv::test;

namespace {

class RefreshTest : public ModelTest {
protected:
    static int16_t refresh(const std::shared_ptr<Node>& n, int32_t id, int16_t circ = 0)
    {
        return n->Refresh(1, 1, id, circ, rt::Variant(), -1, -1);
    }
    std::shared_ptr<SourceNode> prices = node<SourceNode>(
        "Prices", std::vector<double>{1, 2, 3, 4}, std::vector<std::vector<float>>{{10, 11, 12, 13}, {1, 2, 3, 4}},
        QStringList{"Close", "Volume"});
};

} // namespace

TEST_F(RefreshTest, DiamondRefreshesEveryNodeOncePerPass)
{
    auto b = node<SumNode>("B");
    auto c = node<SumNode>("C");
    auto d = node<SumNode>("D");
    connect(b, prices);
    connect(c, prices);
    connect(d, b);
    connect(d, c);

    EXPECT_EQ(refresh(d, ObjectModule::NewRefreshId()), -1);
    EXPECT_EQ(prices->refreshes, 1);
    EXPECT_EQ(b->computes, 1);
    EXPECT_EQ(c->computes, 1);
    EXPECT_EQ(d->computes, 1);
    EXPECT_EQ(valuesOf(*d->output(1)), (std::vector<float>{20, 22, 24, 26}));
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);

    // Nothing changed: the next pass asks every source once and recomputes nothing.
    prices->changed = false;
    EXPECT_EQ(refresh(d, ObjectModule::NewRefreshId()), 0);
    EXPECT_EQ(prices->refreshes, 2);
    EXPECT_EQ(b->computes + c->computes + d->computes, 3);

    // A changed source recomputes the whole diamond once.
    prices->changed = true;
    prices->output(1)->setRow(1, 100);
    EXPECT_EQ(refresh(d, ObjectModule::NewRefreshId()), -1);
    EXPECT_EQ(d->computes, 2);
    EXPECT_EQ(b->computes, 2);
    EXPECT_EQ(d->output(1)->row(1), 200);
}

TEST_F(RefreshTest, MemoPerPassAndKind)
{
    auto b = node<SumNode>("B");
    connect(b, prices);
    const int32_t id = ObjectModule::NewRefreshId();
    EXPECT_EQ(b->dc->Refresh(0, 0, id, 0, 0, {}, -1, -1, 0), -1);
    prices->refreshes = 0;
    // Same id: the memo answers without asking any input.
    EXPECT_EQ(b->dc->Refresh(0, 0, id, 0, 0, {}, -1, -1, 0), -1);
    EXPECT_EQ(prices->refreshes, 0);
    // The same id in a circular pass is another memo and does the work.
    prices->changed = false;
    EXPECT_EQ(b->dc->Refresh(0, 0, id, 0, -1, {}, -1, -1, 0), 0);
    EXPECT_EQ(prices->refreshes, 1);
    EXPECT_EQ(b->dc->LastCircularRefreshId, id);
    EXPECT_EQ(b->dc->LastNormalRefreshResult, -1);
}

TEST_F(RefreshTest, CircularGraphEndsAtTheMemo)
{
    // a reads b and b reads a: a pass visits each once and ends.
    auto a = node<SumNode>("A");
    auto b = node<SumNode>("B");
    connect(a, prices);
    connect(a, b);
    connect(b, a);
    EXPECT_EQ(refresh(a, ObjectModule::NewRefreshId()), -1);
    EXPECT_EQ(a->computes, 1);
    EXPECT_EQ(b->computes, 1);
    EXPECT_EQ(refresh(a, ObjectModule::NewCircularRefreshId(), -1), -1);
    EXPECT_EQ(a->computes, 2);
    EXPECT_EQ(b->computes, 2);
}

TEST_F(RefreshTest, NoInputsNeverRecompute)
{
    auto dc = std::make_shared<datacluster>();
    dc->Setup(0, 6, 0);
    dc->NeedsRefreshing = -1;
    EXPECT_EQ(dc->Refresh(0, 0, 1, -1, 0, {}, 5, 6, -1), 0);
    EXPECT_EQ(dc->DateRestrict, 0);
    EXPECT_EQ(dc->FirstDate, -1);
    EXPECT_EQ(dc->lastdate, 2958101);
}

TEST_F(RefreshTest, ZeroRowsRecomputeAndDateLimits)
{
    auto b = node<SumNode>("B");
    connect(b, prices);
    prices->changed = false;
    EXPECT_EQ(b->dc->Refresh(0, 0, 1, 0, 0, {}, -1, -1, 0), -1); // 0 rows
    EXPECT_EQ(b->dc->Refresh(0, 0, 2, 0, 0, {}, -1, -1, 0), 0);
    EXPECT_EQ(b->dc->FirstDate, -1);
    EXPECT_EQ(b->dc->Refresh(0, 0, 3, 0, 0, {}, 0.5, -1, 0), -1);
    EXPECT_EQ(b->dc->FirstDate, 0.5);
    b->dc->SetFirstDate(2.5); // pinned
    EXPECT_EQ(b->dc->Refresh(0, 0, 4, 0, 0, {}, 0.75, -1, 0), -1);
    EXPECT_EQ(b->dc->FirstDate, 2.5);
    EXPECT_EQ(b->dc->NumberRows(), 2); // rows 3 and 4
    EXPECT_EQ(b->dc->Refresh(0, 0, 5, 0, 0, {}, 0.75, -1, 0), 0);
    EXPECT_EQ(b->dc->Refresh(0, 0, 6, -1, 0, {}, 0.75, -1, 0), -1); // forced
    // The date restriction keeps rows after the last date out.
    b->dc->SetFirstDate(0);
    EXPECT_EQ(b->dc->Refresh(0, 0, 7, 0, 0, {}, -1, 2, -1), -1);
    EXPECT_EQ(b->dc->NumberRows(), 2);
    EXPECT_EQ(b->dc->DateRestrict, -1);
}

TEST_F(RefreshTest, SetFirstAndLastDate)
{
    datacluster dc;
    dc.SetFirstDate(0);
    EXPECT_EQ(dc.NeedsRefreshing, -1); // -1 differs from 0
    EXPECT_EQ(dc.FirstDate, 1.0);
    EXPECT_EQ(dc.firstDateSet, 0);
    dc.NeedsRefreshing = 0;
    dc.SetFirstDate(0); // 1.0 still differs from 0
    EXPECT_EQ(dc.NeedsRefreshing, -1);
    dc.NeedsRefreshing = 0;
    dc.SetLastDate(2958101);
    EXPECT_EQ(dc.NeedsRefreshing, 0);
    EXPECT_EQ(dc.LastDateSet, -1);
    dc.SetLastDate(0);
    EXPECT_EQ(dc.LastDateSet, 0);
    EXPECT_EQ(dc.lastdate, 2958101);
}

TEST_F(RefreshTest, PageClusterHandsTheRefreshOn)
{
    auto page = node<SumNode>("Page");
    auto cp = node<SumNode>("Pages");
    connect(page, prices);
    page->dc->ChartPageClusterFlag = -1;
    page->dc->chartpagecluster = cp->dc;
    connect(cp, prices, 2);
    prices->refreshes = 0;
    EXPECT_EQ(page->dc->Refresh(0, 0, 9, 0, 0, {}, -1, -1, 0), -1);
    EXPECT_EQ(cp->dc->LastNormalRefreshId, 9);
    EXPECT_EQ(cp->dc->LastNormalRefreshResult, -1);
    EXPECT_EQ(page->dc->LastNormalRefreshResult, 0); // the page's own result is left alone
    EXPECT_EQ(page->dc->InputColumnObjs.item(1)->NumberRows(), 0); // own inputs not aligned
    EXPECT_EQ(prices->refreshes, 1);                                 // once, through the chart-page cluster
}

TEST_F(RefreshTest, FamilyTreeSearch)
{
    auto b = node<SumNode>("B");
    auto c = node<SumNode>("C");
    connect(b, prices);
    connect(c, b);
    EXPECT_EQ(c->dc->OBJ_FamilyTreeSearch(1, b->uniqueid, 1, {}), -1);
    EXPECT_EQ(c->dc->OBJ_FamilyTreeSearch(1, 999999, 2, {}), 0);
    // The same id answers the stored result.
    c->dc->LastFamilyTreeSearchResult = 42;
    EXPECT_EQ(c->dc->OBJ_FamilyTreeSearch(1, b->uniqueid, 2, {}), 42);
    // A page answers -1 in mode 2 without asking its inputs.
    c->dc->ChartPageClusterFlag = -1;
    EXPECT_EQ(c->dc->OBJ_FamilyTreeSearch(2, -1, 3, {}), -1);
    EXPECT_EQ(b->dc->LastFamilyTreeSearchId, 2);
    // A loop back into the cluster within one search answers 0 there.
    auto x = node<SumNode>("X");
    auto y = node<SumNode>("Y");
    connect(x, y);
    connect(y, x);
    EXPECT_EQ(x->dc->OBJ_FamilyTreeSearch(1, 999999, 4, {}), 0);
}

TEST_F(RefreshTest, WalksPassedToTheReferences)
{
    auto b = node<SumNode>("B");
    connect(b, prices);
    b->dc->OBJ_FileCollect(5);
    b->dc->OBJ_FileCollect(5);
    b->dc->OBJ_FileCollect(4);
    EXPECT_EQ(prices->fileCollects, 1);
    b->dc->OBJ_FreeMemory(0, 0, 1);
    EXPECT_EQ(prices->freeMemoryCalls, 1);

    // Names refresh: the input column takes the reference's name.
    prices->output(1)->name = "Last";
    b->dc->OBJ_RefreshNames(1, 0);
    EXPECT_EQ(b->dc->InputName(1), "Prices Last");
    EXPECT_EQ(b->dc->NeedsRefreshing, -1);
}

TEST_F(RefreshTest, FreeInputMemoryOnPages)
{
    auto cp = std::make_shared<datacluster>();
    auto p1 = node<SumNode>("P1");
    auto p2 = node<SumNode>("P2");
    connect(p1, prices);
    connect(p2, prices);
    for (const auto& p : {p1, p2}) {
        p->dc->ChartPageClusterFlag = -1;
        p->dc->chartpagecluster = cp;
        cp->CPClusters.add(p->dc);
        p->dc->InputColumnObjs.item(1)->setNumberRows(4);
    }
    p1->dc->FreeInputMemory(0);
    EXPECT_EQ(p1->dc->InputColumnObjs.item(1)->NumberRows(), 4); // not the last page
    p2->dc->FreeInputMemory(0);
    EXPECT_EQ(p2->dc->InputColumnObjs.item(1)->NumberRows(), 0);
}

TEST_F(RefreshTest, InputChecksum)
{
    auto b = node<SumNode>("B");
    connect(b, prices, 1);
    connect(b, prices, 2);
    refresh(b, 1);
    const double all = b->dc->compute_inputchecksum(0, 10, 0);
    EXPECT_NE(all, 0);
    EXPECT_EQ(all, std::floor(all));

    // Rows in another order give the same checksum; a changed value changes it.
    auto col = b->dc->InputColumnObjs.item(1);
    std::swap(col->values()[0], col->values()[3]);
    EXPECT_EQ(b->dc->compute_inputchecksum(0, 10, 0), all);
    col->setRow(2, 11.5f);
    EXPECT_NE(b->dc->compute_inputchecksum(0, 10, 0), all);

    EXPECT_EQ(b->dc->compute_inputchecksum(0, 10, 5), 0); // look-forward past the rows
    EXPECT_EQ(b->dc->compute_inputchecksum(20, 30, 0), 0); // no row in the window
    // One row, one column pair: the two bit patterns XORed.
    const double one = b->dc->compute_inputchecksum(2, 2, 0);
    EXPECT_EQ(one, double(std::bit_cast<int32_t>(std::bit_cast<uint32_t>(11.5f) ^ std::bit_cast<uint32_t>(2.0f))));
}

TEST_F(RefreshTest, CleanOutputColumns)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto dc = std::make_shared<datacluster>();
    dc->Setup(0, 6, 0);
    dc->AddOutput("Out");
    dc->setNumberRows(6);
    const std::vector<float> in{inf, nan, -inf, kMissingFloat, 123.45678f, 0.0123456f};
    auto fill = [&] { std::copy(in.begin(), in.end(), dc->OutputColumns()->item(1)->values().begin()); };

    fill();
    dc->Clean_OutputColumns();
    auto out = valuesOf(*dc->OutputColumns()->item(1));
    EXPECT_EQ(out[0], kMissingFloat);
    EXPECT_EQ(out[1], kMissingFloat);
    EXPECT_EQ(out[2], -inf);
    EXPECT_EQ(out[3], kMissingFloat);
    EXPECT_EQ(out[4], 123.45678f);

    QORTEX1::globals().RoundingFlag = true;
    fill();
    dc->Clean_OutputColumns();
    out = valuesOf(*dc->OutputColumns()->item(1));
    EXPECT_EQ(out[0], kMissingFloat);
    EXPECT_EQ(out[1], kMissingFloat);
    EXPECT_EQ(out[2], kMissingFloat);
    EXPECT_EQ(out[3], kMissingFloat);
    EXPECT_EQ(out[4], 123.457f);
    EXPECT_EQ(out[5], 0.0123f);

    // Faults far into a long column are found, and clean rows keep their values.
    QORTEX1::globals().RoundingFlag = false;
    dc->setNumberRows(1000);
    auto long_ = dc->OutputColumns()->item(1)->values();
    for (int i = 0; i < 1000; ++i)
        long_[size_t(i)] = float(i) - 500.25f;
    long_[700] = nan;
    long_[999] = std::nextafter(kMissingFloat, inf); // just above the missing value
    long_[300] = -inf;
    dc->Clean_OutputColumns();
    EXPECT_EQ(long_[700], kMissingFloat);
    EXPECT_EQ(long_[999], kMissingFloat);
    EXPECT_EQ(long_[300], -inf);
    EXPECT_EQ(long_[701], 200.75f);

    // A column shorter than the cluster is walked over its own rows only.
    dc->OutputColumns()->item(1)->setNumberRows(2);
    dc->Clean_OutputColumns();
    EXPECT_EQ(dc->OutputColumns()->item(1)->NumberRows(), 2);
}

TEST_F(RefreshTest, DateLookUp)
{
    auto dc = std::make_shared<datacluster>();
    dc->Setup(0, 6, 0);
    double d = 5;
    int32_t r = 3;
    dc->DateLookUp(d, r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(d, 0);

    const int n = 1000;
    dc->setNumberRows(n);
    auto dates = dc->IndexColumn()->values();
    for (int i = 0; i < n; ++i)
        dates[size_t(i)] = 100 + 2 * i; // rows 1..n on even days from 100
    struct Case {
        double target;
        int32_t hint;
        int32_t row;
        double date;
    } cases[] = {
        {5000, 0, n, 100 + 2 * (n - 1)},     // after the last date
        {50, 0, 1, 100},                     // before the first
        {500.9, 0, 201, 500},                // nearer the earlier bar
        {501.1, 0, 202, 502},                // nearer the later bar
        {501, 0, 201, 500},                  // exactly halfway: the earlier bar
        {103, 0, 2, 102},
        {1996.5, 0, 949, 1996},
        {1500, 701, 701, 1500},              // a right hint answers at once
        {1500.5, 701, 701, 1500},
    };
    for (const auto& c : cases) {
        d = c.target;
        r = c.hint;
        dc->DateLookUp(d, r);
        EXPECT_EQ(r, c.row) << c.target;
        EXPECT_EQ(d, c.date) << c.target;
    }
    // The result equals the row-by-row search from the first row, also over uneven gaps.
    for (int i = 1; i < n; ++i)
        dates[size_t(i)] = dates[size_t(i - 1)] + (i % 7 == 0 ? 3 : 1) + (i % 97 == 0 ? 40 : 0) + (i % 5) * 0.125;
    const double lastDate = dates[size_t(n - 1)];
    for (double t = 99; t < lastDate + 10; t += 0.25) {
        int32_t expect = n;
        for (int32_t k = 1; k < n; ++k) {
            if ((dates[size_t(k - 1)] + dates[size_t(k)]) / 2 >= t) {
                expect = k;
                break;
            }
        }
        if (t <= dates[0])
            expect = 1;
        d = t;
        r = 0;
        dc->DateLookUp(d, r);
        ASSERT_EQ(r, expect) << t;
    }

    dc->setNumberRows(1);
    d = 1e6;
    r = 0;
    dc->DateLookUp(d, r);
    EXPECT_EQ(r, 1);
}

TEST_F(RefreshTest, UnionAndCommonDateAlignment)
{
    const float M = kMissingFloat;
    auto s1 = node<SourceNode>("S1", std::vector<double>{1, 2, 4}, std::vector<std::vector<float>>{{1, 2, 4}});
    auto s2 = node<SourceNode>("S2", std::vector<double>{2, 3}, std::vector<std::vector<float>>{{20, 30}});
    auto b = node<SumNode>("B");
    connect(b, s1);
    connect(b, s2);
    refresh(b, 1);
    EXPECT_EQ(std::vector<double>(b->dc->IndexColumn()->values().begin(), b->dc->IndexColumn()->values().end()),
              (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(valuesOf(*b->dc->InputColumnObjs.item(1)), (std::vector<float>{1, 2, M, 4}));
    EXPECT_EQ(valuesOf(*b->dc->InputColumnObjs.item(2)), (std::vector<float>{M, 20, 30, M}));

    // An input that takes no part: all missing, no influence on the dates.
    b->dc->setInputRefreshFlag(V(2), 0);
    refresh(b, 2);
    EXPECT_EQ(b->dc->NumberRows(), 3);
    EXPECT_EQ(valuesOf(*b->dc->InputColumnObjs.item(2)), (std::vector<float>{M, M, M}));

    b->dc->setInputRefreshFlag(V(2), -1);
    b->dc->ORModeFlag = 0;
    refresh(b, 3);
    EXPECT_EQ(b->dc->NumberRows(), 1);
    EXPECT_EQ(b->dc->IndexColumn()->row(1), 2);
    EXPECT_EQ(b->dc->InputColumnObjs.item(2)->row(1), 20);
}
