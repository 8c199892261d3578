#include "data/DataSourcesForm.h"

#include "core/AppContext.h"

namespace corv::DataSourcesForm {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void ShowModal(int16_t hiddenTabs)
{
    auto& g = globals();
    g.HiddenTabs = hiddenTabs;
    if (g.showModal)
        g.showModal();
    g.HiddenTabs = 0;
}

} // namespace corv::DataSourcesForm
