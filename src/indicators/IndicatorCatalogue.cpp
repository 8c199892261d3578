#include "indicators/IndicatorCatalogue.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "indicators/CustomIndicatorRestore.h"
#include "model/NameScrambler.h"

namespace corv::QORTEX1 {

IndicatorCatalogueState& indicatorCatalogueState()
{
    return AppContext::current().state<IndicatorCatalogueState>();
}

void CryptoSetup()
{
    CORV_PROC("QORTEX1", "CryptoSetup");
    fillCryptoKeys();
    indicatorCatalogueState().cryptoReady = true;
}

void Load_Ind_Info()
{
    CORV_PROC("QORTEX1", "Load_Ind_Info");
    indicatorCatalogueState().catalogueLoaded = true;
}

void Load_Custom_Indicators()
{
    CORV_PROC("QORTEX1", "Load_Custom_Indicators");
    restoreCustomIndicators();
    indicatorCatalogueState().customIndicatorsLoaded = true;
}

} // namespace corv::QORTEX1
