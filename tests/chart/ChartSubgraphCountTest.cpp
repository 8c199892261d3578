// The number of subgraph given a chart has given out travels through its property array: a chart
// read back has the same given for its series as the one written.

#include "ChartFileTestSupport.h"

#include "chart/GraphSubgraphObject.h"
#include "model/ObjectModule.h"

using namespace corv;
using namespace corv::test;

namespace {

class ChartSubgraphCountTest : public ChartDocumentTest {};

TEST_F(ChartSubgraphCountTest, ReadBackChartKeepsItsSubgraphSlots)
{
    for (int16_t given : {int16_t(0), int16_t(1), int16_t(3)}) {
        SCOPED_TRACE(given);
        Graph_Window a;
        ChartDocument& doc = a;
        for (int16_t k = 1; k <= given; ++k) {
            auto s = std::make_shared<GraphSubgraphObject>();
            s->Proportion = 1.0f / float(given);
            doc.GraphSubgraphs.add(s);
        }
        doc.NumberSubGraphs = given;
        const rt::VArray written = propsOf(a);
        EXPECT_EQ(written.item(26), rt::Variant::fromInteger(given));

        Graph_Window b;
        b.Setpropertyarray(written);
        ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
        const ChartDocument& read = b;
        EXPECT_EQ(read.NumberSubGraphs, given);
        EXPECT_EQ(read.GraphSubgraphs.count(), given);
        expectSameElements(propsOf(b), written);
    }
}

} // namespace
