#include "data/FileModule.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"

namespace corv::FileModule {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void SetupOmega()
{
    CORV_PROC("FileModule", "SetupOmega");
    Globals& g = globals();
    g.omegaSetUp = true;
    g.omegaLink.reset();
    g.omegaFileAccess.reset();
}

void SetDefaultFiles()
{
    CORV_PROC("FileModule", "SetDefaultFiles");
    globals().defaultFilesSet = true;
}

void RealTimeCheck()
{
    CORV_PROC("FileModule", "RealTimeCheck");
    globals().realTimeChecked = true;
}

OmegaLink& omegaLink()
{
    auto& l = globals().omegaLink;
    if (!l)
        err::raise(91);
    return *l;
}

} // namespace corv::FileModule

namespace corv::InstType {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void releaseCollections()
{
    Globals& g = globals();
    g.Instruments = std::make_shared<TickerCollection>();
    for (auto& c : g.typeinstcol)
        c.reset();
}

void eraseTable()
{
    globals().instarray.clear();
}

} // namespace corv::InstType
