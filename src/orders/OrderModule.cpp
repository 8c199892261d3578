#include "orders/OrderModule.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"

namespace corv::OrderModule {

BrokerageState& brokerage()
{
    return AppContext::current().state<BrokerageState>();
}

void BrokerageUnload()
{
    CORV_PROC("OrderModule", "BrokerageUnload");
    ++brokerage().unloads;
}

} // namespace corv::OrderModule
