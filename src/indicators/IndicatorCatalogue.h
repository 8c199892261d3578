#pragma once
// The indicator catalogue as the start-up loads it.
//
// Minimal form used by the start-up: the calls exist and record that they ran; the catalogue
// files, the name scrambler's table and the custom indicators come with the indicator catalogue.

namespace corv::QORTEX1 {

struct IndicatorCatalogueState {
    bool cryptoReady = false;
    bool catalogueLoaded = false;
    bool customIndicatorsLoaded = false;
};

IndicatorCatalogueState& indicatorCatalogueState();

// Prepares the name scrambler; runs before anything scrambles a name.
void CryptoSetup();
// Loads the parameter-type table and the indicator catalogue.
void Load_Ind_Info();
// Restores the user's custom indicators from the template folder.
void Load_Custom_Indicators();

} // namespace corv::QORTEX1
