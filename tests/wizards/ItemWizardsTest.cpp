// The indicator, prediction, trading-strategy and alert wizard windows as the chart's
// modification and retraining open them: their pages, captions and objects, the retraining pages,
// and the hook that answers in place of the window.

#include "core/AppContext.h"
#include "model/Node.h"
#include "model/OutputObjectUtils.h"
#include "wizards/WizAlert.h"
#include "wizards/WizInd.h"
#include "wizards/WizPred.h"
#include "wizards/wiztrd2.h"
#include "../support/TestSupport.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corv;

namespace {

class NamedNode : public Node {
public:
    explicit NamedNode(const QString& n) { name = n; }
};

rt::Variant collection(const std::vector<rt::Variant>& items)
{
    auto c = std::make_shared<CollectionObject>();
    for (const auto& v : items)
        c->items.add(v);
    return rt::Variant::fromObject(c);
}

class ItemWizardsTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

TEST_F(ItemWizardsTest, EachWizardHasItsNameCaptionPagesAndOptionsButton)
{
    struct Row {
        std::function<std::unique_ptr<ItemWizard>()> make;
        const char* name;
        const char* caption;
        size_t pages;
        bool options;
    };
    const Row rows[] = {
        {[] { return std::make_unique<WizInd::WizInd>(); }, "WizInd", "Indicator Wizard", 4, true},
        {[] { return std::make_unique<WizPred>(); }, "WizPred", "Prediction Wizard", 6, true},
        {[] { return std::make_unique<wiztrd2>(); }, "wiztrd2", "Trading Strategy Wizard", 5, true},
        {[] { return std::make_unique<WizAlert>(); }, "WizAlert", "Alert Wizard", 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto w = row.make();
        EXPECT_EQ(w->objectName(), row.name);
        EXPECT_EQ(w->windowTitle(), row.caption);
        ASSERT_EQ(w->WizardPanel.size(), row.pages);
        for (size_t i = 0; i < row.pages; ++i)
            EXPECT_EQ(w->WizardPanel[i]->objectName(), QString("WizardPanel%1").arg(i));
        EXPECT_EQ(w->OptionsBtn != nullptr, row.options);
        if (w->OptionsBtn) {
            EXPECT_EQ(w->OptionsBtn->text(), "&Options ...");
        }

        // It opens on the objects of Result; the caption names result4 when given.
        auto a = std::make_shared<NamedNode>("RSI");
        auto b = std::make_shared<NamedNode>("RSI #2");
        rt::Variant result = collection({rt::Variant::fromObject(a), rt::Variant::fromObject(b)});
        rt::Variant none, name = rt::Variant::fromString("Net");
        EXPECT_EQ(w->WizardStart(result, none, none, name).value_or(-1), 0);
        ASSERT_EQ(w->objects.size(), 2u);
        EXPECT_EQ(w->objects[0], a);
        EXPECT_EQ(w->objects[1], b);
        EXPECT_EQ(w->ObjectList->count(), 2);
        EXPECT_EQ(w->ObjectList->item(1)->text(), "RSI #2");
        EXPECT_EQ(w->windowTitle(), QString(row.caption) + " - [Net]");
        w->WizardStart(result, none, none, none);
        EXPECT_EQ(w->windowTitle(), row.caption);
    }
}

TEST_F(ItemWizardsTest, ARetrainingRunOpensOnTheResultsPageWithItsPages)
{
    rt::Variant result = collection({rt::Variant::fromObject(std::make_shared<NamedNode>("Net"))});
    rt::Variant pages = collection({rt::Variant::fromBoolean(true), rt::Variant::fromBoolean(false)});
    rt::Variant none, name = rt::Variant::fromString("Net Out1");
    WizPred pred;
    EXPECT_EQ(pred.WizardStart(result, pages, none, name).value_or(-1), 5);
    EXPECT_EQ(pred.trainPages, (std::vector<bool>{true, false}));
    EXPECT_EQ(pred.WizardStart(result, none, none, name).value_or(-1), 0);
    EXPECT_TRUE(pred.trainPages.empty());
    wiztrd2 trd;
    EXPECT_EQ(trd.WizardStart(result, pages, none, name).value_or(-1), 4);
    EXPECT_EQ(trd.backtestPages, (std::vector<bool>{true, false}));
}

TEST_F(ItemWizardsTest, TheHookAnswersForTheWindowAndACancelEmptiesTheResult)
{
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        QStringList seen;
        setWizardRunHook([&](WizardWindow& form, WizObj& frame) {
            auto& w = dynamic_cast<WizAlert&>(form);
            seen << QString("%1 %2 %3").arg(form.objectName()).arg(w.objects.size()).arg(frame.Result.isEmpty());
            return answer;
        });
        WizAlert w;
        WizObj frame;
        frame.Result = collection({rt::Variant::fromObject(std::make_shared<NamedNode>("Alert"))});
        EXPECT_EQ(w.run(frame), answer);
        EXPECT_EQ(seen, QStringList{"WizAlert 1 0"});
        EXPECT_EQ(frame.Result.isEmpty(), !answer);
        EXPECT_EQ(w.wizardobj, nullptr);
    }
}

} // namespace
