#pragma once
// The option tables of the prediction, trading-strategy and indicator wizards.
//
// Minimal form used by the start-up: each table is built once (categories with their expanded
// flags, options with their categories and built-in values). The prediction and trading-strategy
// tables are empty here; their options come with those wizards. The indicator table holds the
// "Options" category; its "Visible Categories" follow the indicator catalogue's categories.

#include <QString>
#include <QStringList>

#include <vector>

namespace corv::Qortex2 {

struct OptionTable {
    bool built = false;
    QStringList categoryNames;
    std::vector<bool> categoryExpanded;
    QStringList optionNames;
    std::vector<int> optionCategories; // index into categoryNames
    std::vector<bool> resetValues;     // built-in values
};

struct WizardOptionTables {
    OptionTable pred;
    OptionTable trd;
    OptionTable ind;
    // The indicator catalogue's categories with their default visibility, in catalogue order.
    QStringList indicatorCategories;
    std::vector<bool> indicatorCategoryVisible;
};

WizardOptionTables& wizardOptionTables();

void WizardOptions_Initialize_Pred();
void WizardOptions_Initialize_Trd();
void WizardOptions_Initialize_Ind();

} // namespace corv::Qortex2
