// Circular refresh: set-up along the loop, window copies, fallbacks.

#include "ModelTestSupport.h"

using namespace corv;
using namespace corv::test;

namespace {

const float M = kMissingFloat;
// Dates of this century: at this size the window margins of 1E-15 vanish in the arithmetic.
const double D = 45000;

class CircularTest : public ModelTest {
protected:
    CircularTest()
    {
        strategy->Object_Type = 180;
        // The indicator reads the strategy's "Long Entry Price" (output 6) and a plain series.
        connect(indicator, strategy, 6);
        connect(indicator, series);
        refresh();
    }

    void refresh() { indicator->Refresh(0, 0, ObjectModule::NewRefreshId(), 0, {}, -1, -1); }
    std::shared_ptr<ColumnObject> copied() const { return indicator->dc->InputColumnObjs.item(1); }
    void setCopied(std::vector<float> v) { std::copy(v.begin(), v.end(), copied()->values().begin()); }
    void setStrategy(std::vector<double> dates, std::vector<float> values)
    {
        strategy->dc->setNumberRows(int32_t(dates.size()));
        std::copy(dates.begin(), dates.end(), strategy->dc->IndexColumn()->values().begin());
        std::copy(values.begin(), values.end(), strategy->output(6)->values().begin());
    }
    void circular(double begin, double end)
    {
        indicator->dc->RefreshCircular(begin, end, strategy->uniqueid, {});
        lastBegin = begin;
    }

    std::shared_ptr<SourceNode> strategy = node<SourceNode>(
        "Strategy", std::vector<double>{D + 10, D + 11, D + 13}, std::vector<std::vector<float>>{{}, {}, {}, {}, {}, {1, 2, 3}},
        QStringList{"Strategy", "High: ", "Low: ", "Open: ", "Long Entry: ", "Long Entry Price: ",
                    "Long Trailing Stop: "});
    std::shared_ptr<SourceNode> series = node<SourceNode>(
        "Series", std::vector<double>{D + 10, D + 11, D + 12, D + 13}, std::vector<std::vector<float>>{{5, 5, 5, 5}});
    std::shared_ptr<SumNode> indicator = node<SumNode>("Indicator");
    double lastBegin = 0;
};

} // namespace

TEST_F(CircularTest, SetUpRecordsTheInputsOnTheLoop)
{
    ASSERT_EQ(indicator->dc->NumberRows(), 4);
    EXPECT_EQ(valuesOf(*copied()), (std::vector<float>{1, 2, M, 3}));
    indicator->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    EXPECT_EQ(indicator->dc->indivflag, (std::vector<int16_t>{-1, 0}));
    EXPECT_EQ(indicator->dc->CircularFirstNumberRows, 4);
    EXPECT_EQ(indicator->dc->circularincol[0], strategy->output(6));
    EXPECT_EQ(indicator->dc->circularoutcol[0], copied());
    EXPECT_EQ(indicator->dc->circularoutdatecol, indicator->dc->IndexColumn());

    // A trailing stop (output 7) and an input that takes no part are not recorded.
    indicator->dc->ChangeInput(strategy->ref(7, strategy), 1, "Stop", 0);
    indicator->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    EXPECT_EQ(indicator->dc->indivflag[0], 0);
    indicator->dc->ChangeInput(strategy->ref(6, strategy), 1, "Entry", 0);
    indicator->dc->setInputRefreshFlag(V(1), 0);
    indicator->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    EXPECT_EQ(indicator->dc->indivflag[0], 0);
}

TEST_F(CircularTest, WindowCopies)
{
    indicator->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    setStrategy({D + 10, D + 11, D + 13}, {7, 8, 9});
    setCopied({0, 0, 0, 0});
    circular(D + 10, D + 13);
    EXPECT_EQ(valuesOf(*copied()), (std::vector<float>{7, 8, M, 9}));
    EXPECT_EQ(strategy->circularCalls, 1);
    EXPECT_EQ(indicator->dc->lastcircularinrow[0], 1);
    EXPECT_EQ(indicator->dc->lastcircularoutrow, 1);

    // A later window: rows before it keep their values; the remembered rows move to the
    // rows dated exactly at the window start.
    setCopied({0, 0, 0, 0});
    circular(D + 11, D + 11);
    EXPECT_EQ(valuesOf(*copied()), (std::vector<float>{0, 8, 0, 0}));
    EXPECT_EQ(indicator->dc->lastcircularinrow[0], 2);
    EXPECT_EQ(indicator->dc->lastcircularoutrow, 2);

    // No bar at the window start: the remembered rows stay.
    circular(D + 12, D + 20);
    EXPECT_EQ(valuesOf(*copied()), (std::vector<float>{0, 8, M, 9}));
    EXPECT_EQ(indicator->dc->lastcircularinrow[0], 2);

    // The input ends before the window does: every row from the row reached is missing.
    setStrategy({D + 10, D + 11}, {7, 8});
    setCopied({0, 0, 0, 0});
    circular(D + 11, D + 20);
    EXPECT_EQ(valuesOf(*copied()), (std::vector<float>{0, 8, M, M}));
}

TEST_F(CircularTest, ShorterSourceRestartsAtItsLastRow)
{
    indicator->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    indicator->dc->lastcircularinrow[0] = 3;
    indicator->dc->lastcircularoutrow = 4;
    setStrategy({D + 10, D + 11}, {7, 8});
    setCopied({0, 0, 0, 0});
    circular(D + 13, D + 13);
    EXPECT_EQ(lastBegin, D + 11); // the caller's begin date becomes the source's last date
    EXPECT_EQ(valuesOf(*copied()), (std::vector<float>{0, 8, M, M}));
    EXPECT_EQ(indicator->dc->lastcircularinrow[0], 2);
    EXPECT_EQ(indicator->dc->lastcircularoutrow, 2);
}

TEST_F(CircularTest, FallbackAndEnd)
{
    // Set up on a cluster without rows: each call refreshes the recorded inputs and re-aligns.
    auto fresh = node<SumNode>("Fresh");
    connect(fresh, strategy, 6);
    fresh->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    EXPECT_EQ(fresh->dc->CircularFirstNumberRows, 0);
    double b = D + 10;
    fresh->dc->RefreshCircular(b, D + 13, strategy->uniqueid, {});
    EXPECT_EQ(strategy->circularCalls, 1);
    EXPECT_EQ(fresh->dc->NumberRows(), 3);

    // After the end of the run nothing is copied any more.
    indicator->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    indicator->dc->OBJ_Unsetup_RefreshCircular(1);
    EXPECT_TRUE(indicator->dc->indivflag.empty());
    setCopied({0, 0, 0, 0});
    circular(D + 10, D + 13);
    EXPECT_EQ(valuesOf(*copied()), (std::vector<float>{0, 0, 0, 0}));
    // A set-up without a run: new inputs take no part.
    indicator->dc->Setup_RefreshCircular(strategy->uniqueid, {});
    connect(indicator, strategy, 6, "Later");
    circular(D + 10, D + 13);
    EXPECT_EQ(indicator->dc->indivflag, (std::vector<int16_t>{-1, 0, 0}));
}
