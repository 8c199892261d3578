#pragma once
// The catalogue files: `indlst.bin` (one row per indicator) and the category table shared by
// `indgrp.bin` and `indopt.bin`. Flat little-endian items, no header, no padding.
//
// indlst.bin: N (Integer); then, for rows 0..N, the texts `ind` and `indabbr`, the Integers
// `ind_help_number`, `ind_dll_number`, `ind_category`, `ind_type`, `ind_style`, `ind_samegraph`
// and `number_param`, each column whole before the next; then the four parameter columns
// `param_typenum`, `param_code` (Integers), `param_text` (texts) and `param_default` (Singles),
// each stored position by position: positions 0..13, each with its N + 1 rows.
//
// indgrp.bin / indopt.bin: M (Integer); then the five tagged-value columns `group2_index`,
// `group2_text`, `group2_visible`, `group2_default_order`, `group2_default_visible`, rows 1..M
// each column whole before the next.
//
// The readers check every count against the bytes that remain before they allocate, and raise
// a run-time error naming the file for anything damaged; they never read past the end.

#include "core/rt/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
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

IndicatorTable readIndicatorFile(QByteArrayView bytes, const QString& fileName);
QByteArray writeIndicatorFile(const IndicatorTable& table);

CategoryTable readCategoryFile(QByteArrayView bytes, const QString& fileName);
QByteArray writeCategoryFile(const CategoryTable& table);

// Reads a whole file; a missing or unreadable one raises an error naming it.
QByteArray readCatalogueFile(const QString& path);

} // namespace corv::QORTEX1
