#include "core/AppContext.h"
#include "wizards/OptionCatalogue.h"
#include "wizards/WizObj.h"
#include "../support/TestSupport.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::Qortex2;

namespace {

// Two categories of options and one empty category between them.
OptionTable table()
{
    OptionTable t;
    t.categoryNames = {"Data", "Unused", "Results"};
    t.categoryExpanded = {false, true, false};
    t.optionNames = {"Date Range Specification", "Objective Function Selection", "Trade List"};
    t.optionCategories = {0, 2, 2};
    t.resetValues = {true, false, false};
    return t;
}

void addDefault(Collection& values, Collection& names, const QString& name, int32_t value)
{
    values.add(rt::Variant::fromLong(value));
    names.add(rt::Variant::fromString(name));
}

QString values(const Collection& set)
{
    QString s;
    for (int32_t i = 1; i <= set.count(); ++i)
        s += set.keyAt(i) + "=" + (set.item(i).toBool() ? "on" : "off") + ";";
    return s;
}

QString tree(const QTreeWidget& t)
{
    QString s;
    for (int n = 1; n <= optionNodeCount(&t); ++n) {
        QTreeWidgetItem* node = optionNode(&t, n);
        s += QString("%1[%2%3]").arg(node->text(0)).arg(node->data(0, kOptionImageRole).toInt())
                 .arg(node->childCount() ? (node->isExpanded() ? "+" : "-") : "");
        s += ";";
    }
    return s;
}

} // namespace

TEST(OptionCatalogue, ValueSetsFromResetValuesAndTheFirstStoredDefault)
{
    const OptionTable t = table();
    Collection dv, dn;
    EXPECT_EQ(values(*OptionsSetToDefault(t.optionNames, t.resetValues, dv, dn)),
              "Date Range Specification=on;Objective Function Selection=off;Trade List=off;");
    addDefault(dv, dn, "Date Range Specification", 0);
    addDefault(dv, dn, "Trade List", 5); // any non-zero counts as on
    addDefault(dv, dn, "Trade List", 0); // a second entry of a name does not count
    addDefault(dv, dn, "Gone Option", -1);
    EXPECT_EQ(values(*OptionsSetToDefault(t.optionNames, t.resetValues, dv, dn)),
              "Date Range Specification=off;Objective Function Selection=off;Trade List=on;");
    EXPECT_TRUE(WizardOptions_DefaultLookup(dv, dn, "Trade List"));
    EXPECT_FALSE(WizardOptions_DefaultLookup(dv, dn, "Objective Function Selection"));
    EXPECT_FALSE(WizardOptions_DefaultLookup(dv, dn, "trade list")); // names compare exactly
}

TEST(OptionCatalogue, DefaultSetChangesInPlaceOrAppendsOnlyOn)
{
    Collection dv, dn;
    WizardOptions_DefaultSet(dv, dn, "Trade List", false);
    EXPECT_EQ(dv.count(), 0);
    WizardOptions_DefaultSet(dv, dn, "Trade List", true);
    ASSERT_EQ(dv.count(), 1);
    EXPECT_EQ(dv.item(1).toLong(), -1);
    WizardOptions_DefaultSet(dv, dn, "Trade List", false);
    EXPECT_EQ(dv.count(), 1);
    EXPECT_EQ(dv.item(1).toLong(), 0);
}

TEST(OptionCatalogue, WizOptionSetCollectsTheNamesSwitchedOn)
{
    ScopedAppContext ctx;
    const OptionTable t = table();
    WizObj frame;
    frame.setOptionValues(OptionsSetToDefault(t.optionNames, t.resetValues, Collection(), Collection()));
    QString txt;
    frame.WizOptionSet(t.optionNames, "Trade List", true, txt);
    frame.WizOptionSet(t.optionNames, "Objective Function Selection", true, txt);
    frame.WizOptionSet(t.optionNames, "Date Range Specification", false, txt); // off adds nothing
    frame.WizOptionSet(t.optionNames, "Trade List", true, txt);                // already on
    frame.WizOptionSet(t.optionNames, "No Such Option", true, txt);
    EXPECT_EQ(txt, "Trade List\rObjective Function Selection\r");
    EXPECT_EQ(values(frame.OptionValues()),
              "Date Range Specification=off;Objective Function Selection=on;Trade List=on;");
    EXPECT_TRUE(frame.OptionValues().item(QString("Trade List")).toBool());
}

TEST(OptionCatalogue, TreeShowsValuesAndReadsThemBack)
{
    const OptionTable t = table();
    Collection dv, dn;
    addDefault(dv, dn, "Date Range Specification", -1);
    auto set = OptionsSetToDefault(t.optionNames, t.resetValues, dv, dn);
    QString txt;
    WizOptionSet(*set, t.optionNames, "Trade List", true, txt);
    QTreeWidget w;
    WizardOptions_TreeViewDisplay(&w, t, dv, dn, set.get(), "");
    // The empty category is left out; Results shows expanded because an option is on.
    EXPECT_EQ(tree(w), "Data[4+];Results[4+];Date Range Specification[2];Objective Function Selection[1];"
                       "Trade List[3];");
    EXPECT_EQ(w.topLevelItemCount(), 2);

    optionNode(&w, 3)->setData(0, kOptionImageRole, int(kImageOff));
    optionNode(&w, 4)->setData(0, kOptionImageRole, int(kImageOnNoDefault));
    WizardOptions_TreeViewProcess(&w, t, dv, dn, *set, 0, 0);
    EXPECT_EQ(values(*set), "Date Range Specification=off;Objective Function Selection=on;Trade List=on;");
    EXPECT_EQ(dv.count(), 1); // values mode leaves the stored defaults alone
}

TEST(OptionCatalogue, DefaultsModeUnderAWizardNodeWritesItsRange)
{
    const OptionTable t = table();
    Collection dv, dn, unused;
    QTreeWidget w;
    const int start = optionNodeCount(&w) + 2;
    WizardOptions_TreeViewDisplay(&w, t, dv, dn, nullptr, "Prediction Wizard");
    const int end = optionNodeCount(&w);
    EXPECT_EQ(tree(w), "Prediction Wizard[4-];Data[4-];Results[4-];Date Range Specification[1];"
                       "Objective Function Selection[1];Trade List[1];");
    // Confirming without a change appends nothing.
    WizardOptions_TreeViewProcess(&w, t, dv, dn, unused, start, end);
    EXPECT_EQ(dv.count(), 0);
    optionNode(&w, 6)->setData(0, kOptionImageRole, int(kImageOn));
    WizardOptions_TreeViewProcess(&w, t, dv, dn, unused, start, end);
    ASSERT_EQ(dv.count(), 1);
    EXPECT_EQ(dn.item(1).toString(), "Trade List");
    EXPECT_EQ(dv.item(1).toLong(), -1);
    optionNode(&w, 6)->setData(0, kOptionImageRole, int(kImageOff));
    WizardOptions_TreeViewProcess(&w, t, dv, dn, unused, start, end);
    EXPECT_EQ(dv.item(1).toLong(), 0); // kept, now off

    // A table without options adds only its wizard node.
    QTreeWidget empty;
    WizardOptions_TreeViewDisplay(&empty, OptionTable{}, dv, dn, nullptr, "Indicator Wizard");
    EXPECT_EQ(optionNodeCount(&empty), 1);
}
