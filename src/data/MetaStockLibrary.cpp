#include "data/MetaStockLibrary.h"

#include "core/AppContext.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/platform/Ansi.h"


namespace corv::Metastock {

namespace {

MetaStockFileLibrary& library()
{
    LibraryState& st = libraryState();
    if (!st.library)
        st.library = std::make_shared<UnavailableMetaStockLibrary>();
    return *st.library;
}

} // namespace

LibraryState& libraryState() { return AppContext::current().state<LibraryState>(); }

void installLibrary(std::shared_ptr<MetaStockFileLibrary> lib) { libraryState().library = std::move(lib); }

bool MetaStock_OpenDir(const QString& pathname)
{
    CORV_PROC("Metastock", "MetaStock_OpenDir");
    LibraryState& st = libraryState();
    MetaStockFileLibrary& lib = library();
    if (!st.MetaStockInitialized) {
        if (lib.MSFL1_Initialize(QStringLiteral("Corvtrader"), QStringLiteral("CorvtraderUser"), 6510) < 0)
            return false;
        st.MetaStockInitialized = true;
    }
    std::int32_t r = lib.MSFL1_OpenDirectory(pathname, st.MetaStockDirNumber, 0);
    if (r < 0)
        r = lib.MSFL1_OpenDirectory(pathname, st.MetaStockDirNumber, 4);
    if (r < 0)
        r = lib.MSFL1_OpenDirectory(pathname, st.MetaStockDirNumber, 64);
    if (r < 0) {
        // Start the library afresh once and try the plain open again.
        lib.MSFL1_Shutdown();
        for (int i = 0; i < 3; ++i)
            QORTEX1::DoEventsLog(QStringLiteral("MetaStockOpenDir"));
        r = lib.MSFL1_Initialize(QStringLiteral("Corvtrader"), QStringLiteral("CorvtraderUser"), 6510);
        if (r == 0)
            r = lib.MSFL1_OpenDirectory(pathname, st.MetaStockDirNumber, 0);
    }
    if (r == 1) {
        lib.MSFL1_CloseDirectory(st.MetaStockDirNumber);
        return false;
    }
    return r >= 0;
}

std::int32_t MetaStock_hSecurity(const QString& Symbol)
{
    CORV_PROC("Metastock", "MetaStock_hSecurity");
    LibraryState& st = libraryState();
    MetaStockFileLibrary& lib = library();
    SecurityInfo info;
    info.dwTotalSize = 148;
    lib.MSFL1_GetFirstSecurityInfo(st.MetaStockDirNumber, info);
    std::int32_t count = 0;
    lib.MSFL1_GetSecurityCount(st.MetaStockDirNumber, count);
    const std::int16_t walk = std::int16_t(count);
    for (std::int32_t idx = 1; idx <= walk; ++idx) {
        QByteArray symbol = info.szSymbol;
        symbol.replace('\0', ' ');
        if (rt::ansi::decode(symbol).trimmed() == Symbol)
            return info.hSecurity;
        if (lib.MSFL1_GetNextSecurityInfo(info.hSecurity, info) < 0)
            break;
    }
    return 0;
}

bool MetaStock_CloseDir()
{
    CORV_PROC("Metastock", "MetaStock_CloseDir");
    err::tryRun([] { library().MSFL1_CloseDirectory(libraryState().MetaStockDirNumber); });
    return true;
}

void MetaStock_UnInit()
{
    CORV_PROC("Metastock", "MetaStock_UnInit");
    LibraryState& st = libraryState();
    if (!st.MetaStockInitialized)
        return;
    err::tryRun([] { library().MSFL1_Shutdown(); });
    st.MetaStockInitialized = false;
}

} // namespace corv::Metastock
