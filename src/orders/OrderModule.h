#pragma once
// Order routing as the main window's shutdown reaches it.
//
// LEAST FORM: no brokerage server is ever loaded here; BrokerageUnload counts its calls. Loading,
// log-on and the order flow come with the orders subsystem.

namespace corv::OrderModule {

struct BrokerageState {
    int unloads = 0;
};

BrokerageState& brokerage();

// Logs off and unloads the brokerage server.
void BrokerageUnload();

} // namespace corv::OrderModule
