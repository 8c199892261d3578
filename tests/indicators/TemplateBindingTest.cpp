// Custom indicators read from saved forms find their registered templates; charts being saved
// name the templates they carry; template files are written cut loose from the chart.
#include "SavedFormSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/platform/Folders.h"
#include "indicators/TemplateCollections.h"
#include "indicators/TemplateFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

class TemplateBinding : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    std::shared_ptr<IndicatorObject> prices = makePrices();

    void SetUp() override
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        savedFormTestCatalogue();
        installKeys({42});
    }
    ObjectModule::TemplateCollections& t() { return ObjectModule::templates(); }
};

} // namespace

// Which record a custom indicator read from a saved form ends with.
TEST_F(TemplateBinding, RecordOfACustomIndicatorRead)
{
    struct Row {
        const char* name;
        void (*registered)(const std::shared_ptr<IndicatorObject>& prices);
        const char* sharedWith; // name of the registered record it shares; "" its own record
    };
    const Row rows[] = {
        {"the same template under its name", [](const auto& p) { registerTemplate(customIndicator("T", p)); }, "T"},
        {"only the record registered", [](const auto&) { ObjectModule::templates().SaveObjs.add(templateRecord("T", {1, 0}), "T"); },
         "T"},
        {"the same template under another name",
         [](const auto& p) {
             auto other = customIndicator("T", p);
             other->SaveObj->name = "Other";
             ObjectModule::templates().SaveObjs.add(other->SaveObj, "Other");
             ObjectModule::templates().SaveInds.add(other, "Other");
         },
         "Other"},
        {"another template of that name",
         [](const auto& p) { registerTemplate(customIndicator("T", p, 14)); ObjectModule::templates().SaveObjs.item("T")->SetParams(1, 1, "P", 2, rt::Variant::fromDouble(1), ""); },
         ""},
        {"nothing registered", [](const auto&) {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        t().SaveObjs.clear();
        t().SaveInds.clear();
        row.registered(prices);
        const auto back = readNode(savedForm(*customIndicator("T", prices)));
        ASSERT_TRUE(back->SaveObjFlag);
        ASSERT_TRUE(back->SaveObj);
        EXPECT_EQ(back->SaveObj->name, QString::fromUtf8(row.sharedWith == QByteArray("Other") ? "Other" : "T"));
        const auto* shared = t().SaveObjs.find(QString::fromUtf8(row.sharedWith));
        if (*row.sharedWith)
            EXPECT_EQ(back->SaveObj, shared ? *shared : nullptr);
        else
            for (const auto& r : t().SaveObjs)
                EXPECT_NE(back->SaveObj, r);
        // The inner pointers are rebuilt: the mapped period is the inner EMA's.
        ASSERT_EQ(back->SaveIndPtr.size(), 1u);
        EXPECT_EQ(back->GetSaveIndPtr(1, 1)->name, "EMA");
    }
    EXPECT_TRUE(boxes->calls.empty());
}

// A node read without a template record has none afterwards.
TEST_F(TemplateBinding, NoRecordClearsTheRecord)
{
    const rt::Variant saved = savedForm(*catalogueNode("Plain", 1, {14}, {34}));
    EXPECT_TRUE(fieldOf(saved, 22).isEmpty());
    auto ind = customIndicator("T", prices);
    ObjectModule::UnArchivingPass pass;
    ind->setPropertyarray(saved);
    EXPECT_FALSE(ind->SaveObjFlag);
    EXPECT_FALSE(ind->SaveObj);
}

// A custom indicator read inside another indicator's cluster must be a registered template: when
// it is not, the restore stops and names it, and the fields behind the record stay unread.
TEST_F(TemplateBinding, NestedCustomIndicatorWithoutTemplate)
{
    auto inner = customIndicator("Inner", prices);
    inner->IgnoreSetParamSpace = true;
    const rt::Variant saved = savedForm(*inner);
    auto& g = QORTEX1::globals();
    g.GlobalIndicatorRestoreLevel = 2;
    const auto back = readNode(saved);
    EXPECT_TRUE(g.GlobalCantRestore);
    EXPECT_EQ(g.GlobalIndicatorRestoreMsgTxt2, "Inner");
    EXPECT_EQ(back->SaveObj->name, "Inner");
    EXPECT_FALSE(back->IgnoreSetParamSpace);
    EXPECT_EQ(g.GlobalIndicatorRestoreLevel, 2);

    // Registered, it is read through.
    g.GlobalCantRestore = false;
    registerTemplate(customIndicator("Inner", prices));
    const auto again = readNode(saved);
    EXPECT_FALSE(g.GlobalCantRestore);
    EXPECT_TRUE(again->IgnoreSetParamSpace);
    EXPECT_EQ(again->SaveObj, t().SaveObjs.item("Inner"));

    // Read as a template's own node (level 1), the outer custom indicator reaches its inner one at
    // level 2.
    g.GlobalIndicatorRestoreLevel = 1;
    const rt::Variant nested = savedForm(*nestedCustom("Outer", "Missing", prices));
    t().SaveObjs.remove("Missing");
    t().SaveInds.remove("Missing");
    const auto outer = readNode(nested);
    EXPECT_TRUE(g.GlobalCantRestore);
    EXPECT_EQ(g.GlobalIndicatorRestoreMsgTxt2, "Missing");
    EXPECT_EQ(outer->name, "Outer");
}

// An old chart (opened with the old-chart rule) takes the registered record, or keeps its own
// and waits with its saved form to be settled after the open.
TEST_F(TemplateBinding, OldChartQueuesUnknownTemplates)
{
    registerTemplate(customIndicator("Known", prices));
    const rt::Variant known = savedForm(*customIndicator("Known", prices, 20));
    const rt::Variant unknown = savedForm(*customIndicator("Unknown", prices));
    ObjectModule::globals().OpeningFile = true;
    const auto a = readNode(known);
    const auto b = readNode(unknown);
    EXPECT_EQ(a->SaveObj, t().SaveObjs.item("Known"));
    EXPECT_EQ(b->SaveObj->name, "Unknown");
    ASSERT_EQ(t().AddCopyToSaveInds.count(), 1);
    EXPECT_EQ(t().AddCopyToSaveInds.item(1), b);
    ASSERT_EQ(t().AddCopyToSaveIndsArray.count(), 1);
    EXPECT_EQ(bytesOf(t().AddCopyToSaveIndsArray.item(1)), bytesOf(unknown));
}

// While a chart is saved, its custom indicators name their templates once each.
TEST_F(TemplateBinding, ChartSaveNamesCarriedTemplates)
{
    auto prototype = customIndicator("T", prices);
    registerTemplate(prototype);
    auto unnamed = customIndicator("U", prices);
    registerTemplate(unnamed);
    unnamed->name.clear();
    auto a = customIndicator("T", prices);
    auto b = customIndicator("T", prices);
    auto u = customIndicator("U", prices);
    auto stray = customIndicator("Unregistered", prices);
    auto& g = QORTEX1::globals();
    g.GlobalSaveIndFlag = true;
    for (const auto& ind : {a, b, u, stray})
        savedForm(*ind);
    g.GlobalSaveIndFlag = false;
    ASSERT_TRUE(g.GlobalSaveInd);
    ASSERT_EQ(g.GlobalSaveInd->count(), 2);
    EXPECT_EQ(g.GlobalSaveInd->item("T").object(), prototype);
    // The registered prototype has no name: the chart's node stands for it, cut loose.
    EXPECT_EQ(g.GlobalSaveInd->item("U").object(), u);
    EXPECT_EQ(attachedInputs(*u->GetSaveIndPtr(1, 1)), "0");
    EXPECT_EQ(attachedInputs(*a->GetSaveIndPtr(1, 1)), "1");
}

// A template file: the folder made when missing, the extra column kept by name only, and the
// file read back by the template loader's reader into the same custom indicator.
TEST_F(TemplateBinding, TemplateFile)
{
    auto ind = customIndicator("Saved", prices);
    ind->indextracol = refTo(prices);
    ind->SaveObj->NeedsResaving = true;
    ASSERT_FALSE(QDir(QORTEX1::templateFolder()).exists());
    ind->SaveAsTemplate();
    EXPECT_FALSE(ind->SaveObj->NeedsResaving);
    ASSERT_TRUE(ind->indextracol);
    EXPECT_FALSE(ind->indextracol->Source);
    EXPECT_FALSE(ind->indextracol->col);
    EXPECT_FALSE(ind->indextracol->SourceFlag);
    EXPECT_FALSE(ind->indextracol->ColFlag);

    QFile f(QORTEX1::templateFile("Saved"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QORTEX1::globals().GlobalIndicatorRestoreLevel = 1;
    const auto back = readNode(variantOf(bytes));
    EXPECT_EQ(back->name, "Saved");
    EXPECT_EQ(back->SaveObj->name, "Saved");
    EXPECT_EQ(back->GetSaveIndPtr(1, 1)->name, "EMA");
    EXPECT_TRUE(boxes->calls.empty());
}
