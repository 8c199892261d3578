// The least forms of the indicator, prediction, trading-strategy and alert wizard windows.

#include "wizards/WizAlert.h"
#include "wizards/WizInd.h"
#include "wizards/WizPred.h"
#include "wizards/wiztrd2.h"

#include "model/OutputObjectUtils.h"
#include "wizards/InstrumentLists.h"

namespace corv {

namespace WizInd {

WizInd::WizInd(QWidget* parent)
    : ItemWizard(QStringLiteral("WizInd"), QStringLiteral("Indicator Wizard"), 4, true, QORTEX1::globals().WizInd,
                 parent)
{
}

} // namespace WizInd

std::vector<bool> retrainPagesOf(const rt::Variant& result2)
{
    std::vector<bool> pages;
    if (const rt::Collection* list = Qortex2::collectionOf(result2))
        for (const rt::Variant& v : *list)
            pages.push_back(v.toBool());
    return pages;
}

WizPred::WizPred(QWidget* parent)
    : ItemWizard(QStringLiteral("WizPred"), QStringLiteral("Prediction Wizard"), 6, true, QORTEX1::globals().WizPred,
                 parent)
{
}

std::optional<int16_t> WizPred::WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                            rt::Variant& result4)
{
    ItemWizard::WizardStart(Result, result2, result3, result4);
    trainPages = retrainPagesOf(result2);
    // A retraining run opens on the results page.
    return int16_t(trainPages.empty() ? 0 : int16_t(WizardPanel.size() - 1));
}

wiztrd2::wiztrd2(QWidget* parent)
    : ItemWizard(QStringLiteral("wiztrd2"), QStringLiteral("Trading Strategy Wizard"), 5, true,
                 QORTEX1::globals().WizTrd, parent)
{
}

std::optional<int16_t> wiztrd2::WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                            rt::Variant& result4)
{
    ItemWizard::WizardStart(Result, result2, result3, result4);
    backtestPages = retrainPagesOf(result2);
    // A re-back-testing run opens on the results page.
    return int16_t(backtestPages.empty() ? 0 : int16_t(WizardPanel.size() - 1));
}

WizAlert::WizAlert(QWidget* parent)
    : ItemWizard(QStringLiteral("WizAlert"), QStringLiteral("Alert Wizard"), 2, false, QORTEX1::globals().WizAlert,
                 parent)
{
}

} // namespace corv
