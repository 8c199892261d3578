#pragma once
// The indicator wizard window ("Indicator Wizard").
//
// LEAST FORM: with the frame's Result holding one indicator per chart page it opens on those
// indicators (pages WizardPanel 0 to 3, the Options button) and finishing leaves Result set; the
// catalogue pages, parameter editing, saving and creation come with the indicator wizard's own
// subsystems. The window lives in the namespace of the wizard's procedures (WizIndUserParams.h).

#include "wizards/ItemWizard.h"

namespace corv::WizInd {

class WizInd : public ItemWizard {
public:
    explicit WizInd(QWidget* parent = nullptr);
};

} // namespace corv::WizInd
