// The custom indicators of an opened chart settled against the registered templates, and the
// summary message of the chart's opening.
#include "SavedFormSupport.h"
#include "TestSupport.h"
#include "../core/program/FakeStartupSteps.h"

#include "core/AppContext.h"
#include "core/ui/InputBox.h"
#include "indicators/CustomIndicatorRestore.h"
#include "indicators/TemplateCollections.h"
#include "indicators/TemplateFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

const QString kRenameLabel =
    "The custom indicator T that you are trying to use differs from the custom indicator of the same name that is saved "
    "on disk.  Corvane Trader can not use the one on the disk, therefore we need a new name to save the indicator you "
    "are trying to use.\r\rNote: To use the custom indicator T that Corvane Trader has found on disk, you will need to "
    "reinsert it.\r\rPlease enter the new name to save the indicator you are trying to use:";
const QString kHeading =
    "Corvane Trader has automatically restored the following indicators in the corresponding categories:\r\r";
const QString kNote =
    "\r\rNote: Corvane Trader was unable to restore some indicators.  If you attempt to modify any indicator, "
    "prediction, or trading strategy that contains these indicators an error will occur.";

class Resolve : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    std::shared_ptr<ui::ScriptedInputBox> names = ui::ScriptedInputBox::install();
    PriceSources sources;
    std::shared_ptr<Node> prices = sources.make("IBM");

    void SetUp() override
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        savedFormTestCatalogue();
        installKeys({42});
        auto& g = QORTEX1::globals();
        g.number_categories = 3;
        g.group2_index = {rt::Variant(), rt::Variant::fromLong(3), rt::Variant::fromLong(1200), rt::Variant::fromLong(1005)};
        g.group2_text = {rt::Variant(), rt::Variant::fromString("Averages"), rt::Variant::fromString("Mine"),
                         rt::Variant::fromString("Theirs")};
        g.group2_visible = {rt::Variant(), rt::Variant::fromBoolean(true), rt::Variant::fromBoolean(true),
                            rt::Variant::fromBoolean(true)};
        g.group2_default_order = g.group2_visible;
        g.group2_default_visible = g.group2_visible;
    }
    ObjectModule::TemplateCollections& t() { return ObjectModule::templates(); }

    // A chart's custom indicator read while the chart is opened, with its saved form.
    std::pair<std::shared_ptr<IndicatorObject>, rt::Variant> chartIndicator(const std::shared_ptr<IndicatorObject>& ind)
    {
        const rt::Variant saved = savedForm(*ind);
        return {readNode(saved), saved};
    }
    QStringList templateFiles() const
    {
        return QDir(QORTEX1::templateFolder()).entryList({"*.tpl"}, QDir::Files, QDir::Name);
    }
};

} // namespace

// The same template under the same name: bound, nothing asked, nothing written.
TEST_F(Resolve, SameTemplateIsBound)
{
    registerTemplate(customIndicator("T", prices));
    auto [ind, saved] = chartIndicator(customIndicator("T", prices));
    EXPECT_EQ(ind->ResolveRestoration(saved, true), "");
    EXPECT_EQ(ind->SaveObj, t().SaveObjs.item("T"));
    EXPECT_TRUE(names->calls.empty());
    EXPECT_TRUE(templateFiles().isEmpty());
    EXPECT_FALSE(ObjectModule::globals().NeedToRefreshGraph);
    EXPECT_FALSE(QORTEX1::globals().GlobalIndicatorRestoredFlag);
}

// Another template of the same name, but one identical under another name: bound to that one,
// the chart's names to be refreshed.
TEST_F(Resolve, IdenticalTemplateUnderAnotherName)
{
    auto differing = customIndicator("T", prices);
    differing->SaveObj->SetParams(1, 1, "P", 2, rt::Variant::fromDouble(1), "");
    registerTemplate(differing);
    auto other = customIndicator("Other", prices);
    registerTemplate(other);
    auto [ind, saved] = chartIndicator(customIndicator("T", prices));
    EXPECT_EQ(ind->ResolveRestoration(saved, true), "");
    EXPECT_EQ(ind->SaveObj, other->SaveObj);
    EXPECT_TRUE(ObjectModule::globals().NeedToRefreshGraph);
    EXPECT_TRUE(QORTEX1::globals().GlobalIndicatorRestoredFlag);
    EXPECT_TRUE(names->calls.empty());
}

// Another template of the same name and none identical: a new name is asked until one is free,
// and the template is added, written and reported under it.
TEST_F(Resolve, DifferingTemplateIsRenamed)
{
    auto differing = customIndicator("T", prices);
    differing->SaveObj->SetParams(1, 1, "P", 2, rt::Variant::fromDouble(1), "");
    registerTemplate(differing);
    names->answers = {"T", "", "a/b", "T2"};
    auto [ind, saved] = chartIndicator(customIndicator("T", prices));
    EXPECT_EQ(ind->ResolveRestoration(saved, true), "\tT2 - Mine\r");
    ASSERT_EQ(names->calls.size(), 4u);
    EXPECT_EQ(names->calls[0].label, kRenameLabel);
    EXPECT_EQ(names->calls[0].caption, "Rename Custom Indicator");
    EXPECT_EQ(names->calls[0].initial, "");
    EXPECT_TRUE(names->calls[0].okOnly);
    EXPECT_EQ(boxes->prompts(),
              QStringList{"The new indicator name that you selected is already being used.  Please select another name."});
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
    EXPECT_EQ(ind->SaveObj->name, "T2");
    EXPECT_EQ(t().SaveObjs.item("T2"), ind->SaveObj);
    EXPECT_EQ(t().SaveInds.item("T2")->SaveObj, ind->SaveObj);
    EXPECT_EQ(templateFiles(), QStringList{"T2.tpl"});
}

// A template no one has: added under its own name, its category new at the top of the table.
TEST_F(Resolve, NewTemplateAndCategory)
{
    auto chart = customIndicator("N", prices);
    chart->SaveObj->Category = "Fresh";
    auto [ind, saved] = chartIndicator(chart);
    EXPECT_EQ(ind->ResolveRestoration(saved, true), "\tN - Fresh\r");
    EXPECT_TRUE(names->calls.empty());
    EXPECT_EQ(templateFiles(), QStringList{"N.tpl"});
    const auto& g = QORTEX1::globals();
    ASSERT_EQ(g.number_categories, 4);
    EXPECT_EQ(g.group2_text[1].toString(), "Fresh");
    EXPECT_EQ(g.group2_index[1].toLong(), 1201);
    EXPECT_EQ(g.group2_text[2].toString(), "Averages");
    // A known category is not added again.
    auto [again, saved2] = chartIndicator(distinct(customIndicator("M", prices), 2));
    EXPECT_EQ(again->ResolveRestoration(saved2, true), "\tM - Mine\r");
    EXPECT_EQ(g.number_categories, 4);
}

// A carried name that is no file name is asked for anew.
TEST_F(Resolve, CarriedNameThatIsNoFileName)
{
    names->answers = {"Good"};
    auto [ind, saved] = chartIndicator(customIndicator("A:B", prices));
    EXPECT_EQ(ind->ResolveRestoration(saved, true), "\tGood - Mine\r");
    ASSERT_EQ(names->calls.size(), 1u);
    EXPECT_TRUE(names->calls[0].label.startsWith("The custom indicator A:B that you are trying to use differs"));
}

// From the chart, a template that holds another custom indicator cannot be restored.
TEST_F(Resolve, TemplateHoldingAnotherCustomIndicator)
{
    auto [ind, saved] = chartIndicator(nestedCustom("Outer", "Inner", prices));
    EXPECT_EQ(ind->ResolveRestoration(saved, true), "\tUnable to restore - 'Outer'\r");
    EXPECT_TRUE(ind->Unusable);
    EXPECT_EQ(t().SaveObjs.count(), 1); // the inner template only
    EXPECT_EQ(t().SaveInds.count(), 1);
}

// A template reported as not restored properly during this opening is not written.
TEST_F(Resolve, TemplateNotToBeSaved)
{
    auto& notSave = QORTEX1::globals().GlobalNotSave;
    notSave = std::make_shared<rt::Collection>();
    notSave->add(rt::Variant::fromString("N"), "N");
    auto chart = customIndicator("N", prices);
    chart->SaveObj->Category = "Fresh";
    auto [ind, saved] = chartIndicator(chart);
    EXPECT_EQ(ind->ResolveRestoration(saved, true), "");
    EXPECT_EQ(t().SaveObjs.count(), 0);
    EXPECT_TRUE(templateFiles().isEmpty());
    EXPECT_EQ(QORTEX1::globals().group2_text[1].toString(), "Fresh");
}

// The summary of a chart's opening, byte for byte.
TEST_F(Resolve, SummaryMessage)
{
    auto steps = std::make_shared<FakeStartupSteps>();
    AppContext::current().setService<startup::StartupSteps>(steps);
    struct Row {
        const char* name;
        std::vector<std::shared_ptr<IndicatorObject>> (*chart)(const std::shared_ptr<Node>& prices);
        QString message; // empty: no message
    };
    const Row rows[] = {
        {"all known", [](const auto& p) { return std::vector{customIndicator("Known", p)}; }, QString()},
        {"one restored", [](const auto& p) { return std::vector{distinct(customIndicator("New", p), 2)}; },
         kHeading + "\tNew - Mine\r"},
        {"unable, then restored",
         [](const auto& p) { return std::vector{nestedCustom("Outer", "Inner", p), distinct(customIndicator("New", p), 2)}; },
         kHeading + "\tUnable to restore - 'Outer'\r\tNew - Mine\r" + kNote},
        {"only unable", [](const auto& p) { return std::vector{nestedCustom("Outer", "Inner", p)}; },
         kHeading + "\tUnable to restore - 'Outer'\r" + kNote},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        t().SaveObjs.clear();
        t().SaveInds.clear();
        registerTemplate(customIndicator("Known", prices));
        boxes->calls.clear();
        steps->log.clear();
        for (const auto& ind : row.chart(prices)) {
            const rt::Variant saved = savedForm(*ind);
            t().AddCopyToSaveInds.add(readNode(saved));
            t().AddCopyToSaveIndsArray.add(saved);
        }
        QORTEX1::ResolveCustomIndicators(true);
        EXPECT_EQ(t().AddCopyToSaveInds.count(), 0);
        EXPECT_EQ(t().AddCopyToSaveIndsArray.count(), 0);
        if (row.message.isEmpty()) {
            EXPECT_TRUE(boxes->calls.empty());
        } else {
            ASSERT_EQ(boxes->calls.size(), 1u);
            EXPECT_EQ(boxes->calls[0].prompt, row.message);
            EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
            EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
        }
        EXPECT_EQ(steps->log, (QStringList{"caption:Resolving Custom Indicators ...@", "hideCaption@"}));
        EXPECT_FALSE(QORTEX1::globals().GlobalCantRestore);
    }
}

// The templates a chart file carries: each rebuilt and settled; the new ones wait in
// GlobalSaveInd for the chart to write them, unwritten yet.
TEST_F(Resolve, TemplatesTheChartCarries)
{
    registerTemplate(customIndicator("Known", prices));
    auto& g = QORTEX1::globals();
    g.GlobalSaveInd = std::make_shared<rt::Collection>();
    QORTEX1::ResolveCustomIndicators(false);
    EXPECT_TRUE(boxes->calls.empty());

    for (const QString& name : {QString("Known"), QString("New")}) {
        auto ind = name == "New" ? distinct(customIndicator(name, prices), 2) : customIndicator(name, prices);
        ind->SetSourceToNothing();
        g.GlobalSaveInd->add(ObjectModule::GetFullPropertyArray(ind, false, false));
    }
    QORTEX1::ResolveCustomIndicators(false);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, kHeading + "\tNew - Mine\r");
    ASSERT_EQ(g.GlobalSaveInd->count(), 1);
    const auto waiting = std::dynamic_pointer_cast<IndicatorObject>(g.GlobalSaveInd->item(1).object());
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->SaveObj, t().SaveObjs.item("New"));
    EXPECT_TRUE(templateFiles().isEmpty());
}
