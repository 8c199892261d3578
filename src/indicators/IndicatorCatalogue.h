#pragma once
// The indicator catalogue as the program holds it: the catalogue columns read from indlst.bin and
// the category table read from indopt.bin (the user's copy) or indgrp.bin (the factory table),
// kept in the module's globals (core/helpers/Globals.h), and the calls of the start-up and of the
// settings writer.

#include "indicators/CatalogueFiles.h"

#include <cstdint>

namespace corv::QORTEX1 {

struct IndicatorCatalogueState {
    bool cryptoReady = false;
    bool catalogueLoaded = false;
    bool customIndicatorsLoaded = false;
};

IndicatorCatalogueState& indicatorCatalogueState();

// File names in the program folder.
inline constexpr const char* kIndicatorFile = "indlst.bin";
inline constexpr const char* kFactoryCategoryFile = "indgrp.bin";
inline constexpr const char* kUserCategoryFile = "indopt.bin";

// Prepares the name scrambler; runs before anything scrambles a name.
void CryptoSetup();
// Builds the parameter-type table, then reads the catalogue files.
void Load_Ind_Info();
// Reads indlst.bin and the category table (indopt.bin, else indgrp.bin) and appends the wizard's
// default options. A damaged indopt.bin is reported and indgrp.bin read in its place.
void BinLoad_Indicators();
// Writes the category table, with the visibility of the option list, to indopt.bin; failures to
// write are ignored.
void BinSave_Categories();
// The catalogue index of the first row whose function code is `code`, 0 when none.
int16_t ind_getnumber(int16_t code);
// The catalogue and category columns the program holds, as file tables.
IndicatorTable loadedIndicators();
CategoryTable loadedCategories();
// Restores the user's custom indicators from the template folder.
void Load_Custom_Indicators();

} // namespace corv::QORTEX1
