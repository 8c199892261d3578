// Discovery through data servers: the feed hub, the M3 market data server, TradeStation folders
// and the TradeStation 2000i Global Server.
#include "data/GetFiles.h"
#include "data/GetFilesDetail.h"

namespace corv::GetFiles {

using namespace detail;

InstList GetOmegaFiles(const QString&, int16_t, int16_t)
{
    return newList();
}

InstList GetOmega2000Files(const QString&, int16_t, int16_t)
{
    return newList();
}

InstList GetUMDSFiles(const QString&, int16_t, int16_t)
{
    return newList();
}

InstList GetKVXFeedFiles(const QString&)
{
    return newList();
}

} // namespace corv::GetFiles
