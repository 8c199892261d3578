#pragma once
// The symbol lists of the M3 market data server and of the TradeStation 2000i Global Server, as
// the catalogue asks them for the symbols of one category.
//
// LEAST FORM: neither server exists on this platform, so both offer no symbol. Tests install
// scripted ones through serverSymbols().

#include <QStringList>

#include <cstdint>
#include <memory>

namespace corv::data {

class ServerSymbolRequests {
public:
    virtual ~ServerSymbolRequests() = default;
    // Fill symbols and names (count entries each) with the server's symbols of the category;
    // count 0 when it offers none or cannot be reached.
    virtual void UMDS_SymbolsRequest(int16_t /*cat*/, QStringList& /*symbols*/, QStringList& /*names*/,
                                     int32_t& count)
    {
        count = 0;
    }
    virtual void Omega2000_SymbolsRequest(int16_t /*cat*/, QStringList& /*symbols*/, QStringList& /*names*/,
                                          int32_t& count)
    {
        count = 0;
    }
};

// The requests in use in the current program state (the least form until one is installed).
std::shared_ptr<ServerSymbolRequests>& serverSymbols();

} // namespace corv::data
