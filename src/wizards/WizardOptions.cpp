#include "wizards/WizardOptions.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"

namespace corv::Qortex2 {

WizardOptionTables& wizardOptionTables()
{
    return AppContext::current().state<WizardOptionTables>();
}

namespace {

int addCategory(OptionTable& t, const QString& name, bool expanded)
{
    t.categoryNames << name;
    t.categoryExpanded.push_back(expanded);
    return int(t.categoryNames.size()) - 1;
}

void addOption(OptionTable& t, int category, const QString& name, bool value)
{
    t.optionNames << name;
    t.optionCategories.push_back(category);
    t.resetValues.push_back(value);
}

} // namespace

void WizardOptions_Initialize_Pred()
{
    CORV_PROC("Qortex2", "WizardOptions_Initialize_Pred");
    wizardOptionTables().pred.built = true;
}

void WizardOptions_Initialize_Trd()
{
    CORV_PROC("Qortex2", "WizardOptions_Initialize_Trd");
    wizardOptionTables().trd.built = true;
}

void WizardOptions_Initialize_Ind()
{
    CORV_PROC("Qortex2", "WizardOptions_Initialize_Ind");
    WizardOptionTables& w = wizardOptionTables();
    OptionTable& t = w.ind;
    if (t.built)
        return;
    const int options = addCategory(t, QStringLiteral("Options"), true);
    addOption(t, options, QStringLiteral("Move Category Buttons"), false);
    addOption(t, options, QStringLiteral("Different Colors for Indicators"), true);
    addOption(t, options, QStringLiteral("Save/Modify Custom Indicators"), false);
    const int visible = addCategory(t, QStringLiteral("Visible Categories"), false);
    for (qsizetype i = 0; i < w.indicatorCategories.size(); ++i)
        addOption(t, visible, w.indicatorCategories.at(i),
                  size_t(i) < w.indicatorCategoryVisible.size() && w.indicatorCategoryVisible[size_t(i)]);
    t.built = true;
}

} // namespace corv::Qortex2
