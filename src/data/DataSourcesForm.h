#pragma once
// The data sources dialog, as the object graph's data-source re-creation shows it.
//
// LEAST FORM: the hidden-tabs mask and a modal showing that the dialog's window installs; until
// it does, showing the dialog changes nothing.

#include <cstdint>
#include <functional>

namespace corv::DataSourcesForm {

struct Globals {
    // Tabs hidden when the dialog loads: 1 the first, 2 the second, 4 the third.
    int16_t HiddenTabs = 0;
    // Shows the dialog modally with the mask in HiddenTabs.
    std::function<void()> showModal;
};

Globals& globals();

// Sets the mask, shows the dialog modally and releases it (the mask goes back to 0).
void ShowModal(int16_t hiddenTabs);

} // namespace corv::DataSourcesForm
