// The custom-indicator templates a chart carries: written once each with the chart, settled
// against the installed ones when the chart is opened, and installed where they are missing.

#include "ChartFileTestSupport.h"
#include "../indicators/SavedFormSupport.h"

#include "indicators/TemplateFiles.h"

#include <QFileInfo>

using namespace corv;
using namespace corv::test;
using rt::Variant;

namespace {

class ChartTemplatesTest : public ChartDocumentTest {
protected:
    ChartTemplatesTest()
    {
        savedFormTestCatalogue();
        installKeys({42});
        auto& g = QORTEX1::globals();
        g.number_categories = 2;
        g.group2_index = {Variant(), Variant::fromLong(3), Variant::fromLong(1200)};
        g.group2_text = {Variant(), Variant::fromString("Averages"), Variant::fromString("Mine")};
        g.group2_visible = {Variant(), Variant::fromBoolean(true), Variant::fromBoolean(true)};
        g.group2_default_order = g.group2_visible;
        g.group2_default_visible = g.group2_visible;
        prices = priceSources.make("IBM");
        // The installed template, its levels linked as the start-up restore links them.
        auto known = customIndicator("Known", prices);
        registerTemplate(known);
        known->SetCustomPtrs3();
    }
    ~ChartTemplatesTest() override { ObjectModule::UnregisterObjectClass(ObjType::kIndicator); }

    // A chart of one page: the prices and two custom indicators made from the template "Known".
    std::unique_ptr<Graph_Window> customChart()
    {
        auto g = std::make_unique<Graph_Window>();
        auto page = std::make_shared<datacluster>();
        page->Setup(-1, 6.0, 0);
        page->AddInput(priceRef(prices), QString(), 0, 0);
        page->AddInput(test::refTo(customIndicator("Known", prices, 10)), QString(), 0, 0);
        page->AddInput(test::refTo(customIndicator("Known", prices, 20)), QString(), 0, 0);
        g->DataClusters.add(page);
        g->Files.add(prices);
        g->datanumber = 1;
        return g;
    }

    // The template section of an array: its count and the arrays after it.
    static std::vector<Variant> templatesOf(const rt::VArray& p)
    {
        const int32_t t = p.item(19).toLong();
        std::vector<Variant> out;
        for (int32_t k = 1; k <= p.item(t).toLong(); ++k)
            out.push_back(p.item(t + k));
        return out;
    }

    PriceSources priceSources;
    std::shared_ptr<Node> prices;
};

TEST_F(ChartTemplatesTest, TwoIndicatorsOfOneTemplateCarryItOnce)
{
    auto g = customChart();
    const rt::VArray p = propsOf(*g);
    const auto templates = templatesOf(p);
    ASSERT_EQ(templates.size(), 1u);
    ASSERT_TRUE(templates[0].isArray());
    EXPECT_EQ(templates[0].array().item(2), Variant::fromInteger(100));
    EXPECT_EQ(QORTEX1::globals().GlobalSaveInd->count(), 0);
    EXPECT_FALSE(QORTEX1::globals().GlobalSaveIndFlag);
}

TEST_F(ChartTemplatesTest, KnownTemplatesOpenQuietly)
{
    auto a = customChart();
    const rt::VArray p = propsOf(*a);
    Graph_Window b;
    b.Setpropertyarray(p);
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    EXPECT_TRUE(box->calls.empty()) << box->prompts().join("\n").toStdString();
    EXPECT_EQ(QORTEX1::globals().GlobalSaveInd->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(QORTEX1::templateFile("Known")));
    ASSERT_EQ(b.DataClusters.item(1)->NumberInputs(), 3);
    expectSameElements(propsOf(b), p);
}

TEST_F(ChartTemplatesTest, TemplatesMissingHereAreRestoredAndInstalled)
{
    auto a = customChart();
    const rt::VArray p = propsOf(*a);
    // Another installation: no template is known there.
    ObjectModule::templates().SaveObjs.clear();
    ObjectModule::templates().SaveInds.clear();
    Graph_Window b;
    b.Setpropertyarray(p);
    ASSERT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].prompt, "Corvane Trader has automatically restored the following indicators in the "
                                    "corresponding categories:\r\r\tKnown - Mine\r");
    EXPECT_EQ(QORTEX1::globals().GlobalSaveInd->count(), 0);
    EXPECT_TRUE(QFileInfo::exists(QORTEX1::templateFile("Known")));
    EXPECT_TRUE(ObjectModule::templates().SaveInds.contains("Known"));
}

} // namespace
