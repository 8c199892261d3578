#pragma once
// The columns of the indicator catalogue and of its category table, as the program keeps them
// (QORTEX1::Globals holds one of each) and as the catalogue files carry them.

#include "core/rt/Variant.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace corv::QORTEX1 {

inline constexpr int kParamPositions = 14; // positions 0..13; 1..13 hold parameters
inline constexpr int kMaxParams = 13;

// The catalogue columns, rows 0..number_indicators.
struct IndicatorTable {
    int16_t number_indicators = 0;
    std::vector<QString> ind;
    std::vector<QString> indabbr;
    std::vector<int16_t> ind_help_number;
    std::vector<int16_t> ind_dll_number;
    std::vector<int16_t> ind_category;
    std::vector<int16_t> ind_type;
    std::vector<int16_t> ind_style;
    std::vector<int16_t> ind_samegraph;
    std::vector<int16_t> number_param;
    std::vector<std::array<int16_t, kParamPositions>> param_typenum;
    std::vector<std::array<int16_t, kParamPositions>> param_code;
    std::vector<std::array<QString, kParamPositions>> param_text;
    std::vector<std::array<float, kParamPositions>> param_default;

    // Rows 0..n, every value empty or zero.
    void resize(int16_t n);
    bool operator==(const IndicatorTable&) const = default;
};

// The category table, rows 1..number_categories (element 0 of every column is unused).
struct CategoryTable {
    int16_t number_categories = 0;
    std::vector<rt::Variant> group2_index;
    std::vector<rt::Variant> group2_text;
    std::vector<rt::Variant> group2_visible;
    std::vector<rt::Variant> group2_default_order;
    std::vector<rt::Variant> group2_default_visible;

    void resize(int16_t m);
    // Appends a row with the writer's tags: Long code, text, Booleans, Integer order.
    void append(int32_t code, const QString& text, bool visible, int16_t defaultOrder, bool defaultVisible);
};

} // namespace corv::QORTEX1
