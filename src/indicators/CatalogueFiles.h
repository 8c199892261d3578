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

#include "core/helpers/CatalogueTables.h"
#include "core/rt/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace corv::QORTEX1 {

IndicatorTable readIndicatorFile(QByteArrayView bytes, const QString& fileName);
QByteArray writeIndicatorFile(const IndicatorTable& table);

CategoryTable readCategoryFile(QByteArrayView bytes, const QString& fileName);
QByteArray writeCategoryFile(const CategoryTable& table);

// Reads a whole file; a missing or unreadable one raises an error naming it.
QByteArray readCatalogueFile(const QString& path);

} // namespace corv::QORTEX1
