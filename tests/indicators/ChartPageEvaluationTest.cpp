// Statistics across chart pages through the indicator node: the copies of one statistic on all
// pages share a chart-page cluster, the first page refreshed in a pass computes every page's
// output on the union of the pages' dates, and the other pages take that pass's answer.

#include "IndicatorNodeTestSupport.h"

#include "core/rt/Missing.h"

namespace corv::test {
namespace {

constexpr float M = kMissingFloat;

class ChartPageEvaluationTest : public IndicatorNodeTest {
protected:
    // One page: an instrument series and the statistic of catalogue entry `entry` over it.
    std::shared_ptr<IndicatorObject> page(int16_t entry, const QString& ticker, std::vector<double> dates,
                                          std::vector<float> values)
    {
        auto src = node<SourceNode>(ticker, dates, std::vector<std::vector<float>>{values});
        src->answerMode3 = true;
        sources.push_back(src);
        auto ind = node<IndicatorObject>();
        rt::Collection params;
        params.add(rt::Variant::fromObject(src->ref(1, src)));
        ind->Setup(entry, params, {QString(), QStringLiteral("Close")}, 6.0, 0, src->ref(1, src), pages);
        return ind;
    }
    // Three instruments on different dates (days 1 to 4 in all).
    std::vector<std::shared_ptr<IndicatorObject>> threePages(int16_t entry)
    {
        return {page(entry, "IBM", {1, 2, 3}, {1, 2, 3}), page(entry, "MSFT", {1, 2, 4}, {3, 2, 5}),
                page(entry, "SUN", {2, 3, 4}, {2, 8, 1})};
    }
    static std::vector<float> output(IndicatorObject& ind) { return valuesOf(*ind.data().OutputColumn(V(1))); }
    static void expectNear(const std::vector<float>& got, const std::vector<float>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t r = 0; r < want.size(); ++r) {
            if (isMissing(want[r]))
                EXPECT_EQ(got[r], want[r]) << "row " << r + 1;
            else
                EXPECT_NEAR(got[r], want[r], 5e-6) << "row " << r + 1;
        }
    }

    std::shared_ptr<datacluster> pages = std::make_shared<datacluster>();
    std::vector<std::shared_ptr<SourceNode>> sources;
};

TEST_F(ChartPageEvaluationTest, TheFirstPageRefreshedComputesEveryPage)
{
    catalogue({6109, 6100}, {250, 250});
    parameters(1, {0});
    parameters(2, {0});
    const auto p = threePages(1);
    QORTEX1::globals().refreshnumberchartpages = 3;

    ASSERT_EQ(refresh(*p[1], 1), -1);
    const float h = 0.70710677f;
    expectNear(output(*p[0]), {-h, M, -h, M});
    expectNear(output(*p[1]), {h, M, M, h});
    expectNear(output(*p[2]), {M, M, h, -h});

    // The other pages answer the pass from the chart-page cluster without computing: what they
    // hold is left as it is.
    p[0]->data().OutputColumn(V(1))->setRow(1, 42);
    EXPECT_EQ(refresh(*p[0], 1), -1);
    EXPECT_EQ(refresh(*p[2], 1), -1);
    EXPECT_EQ(output(*p[0])[0], 42);
    EXPECT_EQ(sources[0]->refreshes, 1);

    // A later pass with nothing changed computes nothing; a changed source computes again.
    for (const auto& s : sources)
        s->changed = false;
    EXPECT_EQ(refresh(*p[2], 2), 0);
    EXPECT_EQ(output(*p[0])[0], 42);
    sources[2]->changed = true;
    EXPECT_EQ(refresh(*p[2], 3), -1);
    EXPECT_NEAR(output(*p[0])[0], -h, 5e-6);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ChartPageEvaluationTest, APageThatGoesNoLongerCounts)
{
    catalogue({6109}, {250});
    parameters(1, {0});
    auto p = threePages(1);
    QORTEX1::globals().refreshnumberchartpages = 3;
    ASSERT_EQ(refresh(*p[0], 1), -1);

    // The third page is deleted: its input and output leave the chart-page cluster with it.
    std::weak_ptr<IndicatorObject> gone = p[2];
    p.pop_back();
    ASSERT_TRUE(gone.expired());
    QORTEX1::globals().refreshnumberchartpages = 2;
    sources[0]->changed = true;
    ASSERT_EQ(refresh(*p[0], 2), -1);
    const float h = 0.70710677f;
    expectNear(output(*p[0]), {-h, M, M, M});
    expectNear(output(*p[1]), {h, M, M, M});
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ChartPageEvaluationTest, EachFunctionCodeRunsItsOwnStatistic)
{
    catalogue({6109, 6100}, {250, 250});
    parameters(1, {0});
    parameters(2, {0});
    const auto p = threePages(2); // rank from the top
    QORTEX1::globals().refreshnumberchartpages = 3;
    ASSERT_EQ(refresh(*p[0], 1), -1);
    EXPECT_EQ(output(*p[0]), (std::vector<float>{2, 1, 2, M}));
    EXPECT_EQ(output(*p[1]), (std::vector<float>{1, 2, M, 1}));
    EXPECT_EQ(output(*p[2]), (std::vector<float>{M, 3, 1, 2}));
}

} // namespace
} // namespace corv::test
