#pragma once
// The trading-strategy wizard window ("Trading Strategy Wizard").
//
// LEAST FORM: with the frame's Result holding one strategy per chart page it opens on those
// strategies (pages WizardPanel 0 to 4, the Options button), its caption naming result4. With
// result2 given (one Boolean per chart page: a re-back-testing run) it opens on its results page
// and keeps the pages to back-test in backtestPages; nothing is back-tested here. Finishing
// leaves Result set. The rules, construction and results come with the trading wizard's own
// subsystems.

#include "wizards/ItemWizard.h"

namespace corv {

class wiztrd2 : public ItemWizard {
public:
    explicit wiztrd2(QWidget* parent = nullptr);

    // A re-back-testing run: the chart pages to back-test (empty otherwise).
    std::vector<bool> backtestPages;

    std::optional<int16_t> WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                       rt::Variant& result4) override;
};

} // namespace corv
