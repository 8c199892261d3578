#pragma once
// The prediction wizard window ("Prediction Wizard").
//
// LEAST FORM: with the frame's Result holding one prediction per chart page it opens on those
// predictions (pages WizardPanel 0 to 5, the Options button), its caption naming result4. With
// result2 given (one Boolean per chart page: a retraining run) it opens on its results page and
// keeps the pages to train in trainPages; nothing is trained here. Finishing leaves Result set.
// The pages, training and optimisation come with the prediction wizard's own subsystems.

#include "wizards/ItemWizard.h"

namespace corv {

class WizPred : public ItemWizard {
public:
    explicit WizPred(QWidget* parent = nullptr);

    // A retraining run: the chart pages to train (empty otherwise).
    std::vector<bool> trainPages;

    std::optional<int16_t> WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                       rt::Variant& result4) override;
};

// The pages of a retraining run from the frame's result2: empty when it holds no collection.
std::vector<bool> retrainPagesOf(const rt::Variant& result2);

} // namespace corv
