#include "core/helpers/CatalogueTables.h"

namespace corv::QORTEX1 {

void IndicatorTable::resize(int16_t n)
{
    number_indicators = n;
    const size_t rows = size_t(n) + 1;
    auto reset = [rows](auto& col) {
        col.clear();
        col.resize(rows);
    };
    reset(ind);
    reset(indabbr);
    reset(ind_help_number);
    reset(ind_dll_number);
    reset(ind_category);
    reset(ind_type);
    reset(ind_style);
    reset(ind_samegraph);
    reset(number_param);
    reset(param_typenum);
    reset(param_code);
    reset(param_text);
    reset(param_default);
}

void CategoryTable::resize(int16_t m)
{
    number_categories = m;
    for (auto* col : {&group2_index, &group2_text, &group2_visible, &group2_default_order, &group2_default_visible}) {
        col->clear();
        col->resize(size_t(m) + 1);
    }
}

void CategoryTable::append(int32_t code, const QString& text, bool visible, int16_t defaultOrder, bool defaultVisible)
{
    if (group2_index.empty())
        resize(0);
    ++number_categories;
    group2_index.push_back(rt::Variant::fromLong(code));
    group2_text.push_back(rt::Variant::fromString(text));
    group2_visible.push_back(rt::Variant::fromBoolean(visible));
    group2_default_order.push_back(rt::Variant::fromInteger(defaultOrder));
    group2_default_visible.push_back(rt::Variant::fromBoolean(defaultVisible));
}

} // namespace corv::QORTEX1
