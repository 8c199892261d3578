#include "core/rt/Regional.h"

#include "core/AppContext.h"

namespace corv::rt {

namespace {
struct RegionalState {
    bool loaded = false;
    RegionalSettings settings;
};

RegionalSettings load()
{
    return RegionalSettings{};
}
} // namespace

const RegionalSettings& Regional::get()
{
    auto& st = AppContext::current().state<RegionalState>();
    if (!st.loaded) {
        st.settings = load();
        st.loaded = true;
    }
    return st.settings;
}

void Regional::reload()
{
    auto& st = AppContext::current().state<RegionalState>();
    st.settings = load();
    st.loaded = true;
}

void Regional::set(const RegionalSettings& settings)
{
    auto& st = AppContext::current().state<RegionalState>();
    st.settings = settings;
    st.loaded = true;
}

} // namespace corv::rt
