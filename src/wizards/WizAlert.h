#pragma once
// The alert wizard window ("Alert Wizard").
//
// LEAST FORM: with the frame's Result holding one alert per chart page it opens on those alerts
// (pages WizardPanel 0 and 1) and finishing leaves Result set; the condition lists and the
// alert's creation come with the alerts subsystem.

#include "wizards/ItemWizard.h"

namespace corv {

class WizAlert : public ItemWizard {
public:
    explicit WizAlert(QWidget* parent = nullptr);
};

} // namespace corv
