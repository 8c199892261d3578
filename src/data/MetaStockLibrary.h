#pragma once
// The MetaStock File Library layer (module Metastock): initialising the library once, opening
// one directory at a time, finding a security's handle by its symbol, closing, and shutting the
// library down at program end.
//
// The library itself does not exist on this platform. `MetaStockFileLibrary` states the calls
// the program relies on; its least form, `UnavailableMetaStockLibrary`, answers every call with a
// failure, so no directory opens and every read goes through the program's own reader of the
// data files (MetaStockFiles). Tests install scripted libraries.

#include <QString>

#include <cstdint>
#include <memory>

namespace corv::Metastock {

// The security information record the library fills (the fields the program reads).
struct SecurityInfo {
    std::int32_t dwTotalSize = 148;
    std::int32_t hSecurity = 0;
    QByteArray szName;   // 46 characters
    QByteArray szSymbol; // 15 characters
    char cPeriodicity = 0;
    std::int16_t wInterval = 0;
    std::int32_t bComposite = 0;
    std::int16_t wDataAvailable = 0;
};

// The price record the library hands out one bar at a time.
struct PriceRec {
    std::int32_t ldate = 0; // YYYYMMDD
    std::int32_t lTime = 0; // HHMMTTT
    float fOpen = 0, fHigh = 0, fLow = 0, fClose = 0, fVolume = 0, fOpenInt = 0;
};

// The library's calls; answers are small signed integers, negative for failure.
class MetaStockFileLibrary {
public:
    virtual ~MetaStockFileLibrary() = default;
    virtual std::int32_t MSFL1_Initialize(const QString& application, const QString& user, std::int32_t version) = 0;
    virtual std::int32_t MSFL1_OpenDirectory(const QString& path, std::uint8_t& dirNumber, std::int32_t flags) = 0;
    virtual std::int32_t MSFL1_CloseDirectory(std::uint8_t dirNumber) = 0;
    virtual std::int32_t MSFL1_Shutdown() = 0;
    virtual std::int32_t MSFL1_GetFirstSecurityInfo(std::uint8_t dirNumber, SecurityInfo& info) = 0;
    virtual std::int32_t MSFL1_GetSecurityCount(std::uint8_t dirNumber, std::int32_t& count) = 0;
    virtual std::int32_t MSFL1_GetNextSecurityInfo(std::int32_t hSecurity, SecurityInfo& info) = 0;
    virtual std::int32_t MSFL1_LockSecurity(std::int32_t hSecurity, std::int32_t lockType) = 0;
    virtual std::int32_t MSFL1_UnlockSecurity(std::int32_t hSecurity) = 0;
    virtual std::int32_t MSFL1_SeekBeginData(std::int32_t hSecurity) = 0;
    virtual std::int32_t MSFL1_GetDataRecordCount(std::int32_t hSecurity, std::int16_t& count) = 0;
    virtual std::int32_t MSFL1_ReadDataRec(std::int32_t hSecurity, PriceRec& record) = 0;
};

// The least form: the library is not available here.
class UnavailableMetaStockLibrary : public MetaStockFileLibrary {
public:
    static constexpr std::int32_t kNotAvailable = -1;
    std::int32_t MSFL1_Initialize(const QString&, const QString&, std::int32_t) override { return kNotAvailable; }
    std::int32_t MSFL1_OpenDirectory(const QString&, std::uint8_t&, std::int32_t) override { return kNotAvailable; }
    std::int32_t MSFL1_CloseDirectory(std::uint8_t) override { return kNotAvailable; }
    std::int32_t MSFL1_Shutdown() override { return kNotAvailable; }
    std::int32_t MSFL1_GetFirstSecurityInfo(std::uint8_t, SecurityInfo&) override { return kNotAvailable; }
    std::int32_t MSFL1_GetSecurityCount(std::uint8_t, std::int32_t& count) override
    {
        count = 0;
        return kNotAvailable;
    }
    std::int32_t MSFL1_GetNextSecurityInfo(std::int32_t, SecurityInfo&) override { return kNotAvailable; }
    std::int32_t MSFL1_LockSecurity(std::int32_t, std::int32_t) override { return kNotAvailable; }
    std::int32_t MSFL1_UnlockSecurity(std::int32_t) override { return kNotAvailable; }
    std::int32_t MSFL1_SeekBeginData(std::int32_t) override { return kNotAvailable; }
    std::int32_t MSFL1_GetDataRecordCount(std::int32_t, std::int16_t& count) override
    {
        count = 0;
        return kNotAvailable;
    }
    std::int32_t MSFL1_ReadDataRec(std::int32_t, PriceRec&) override { return kNotAvailable; }
};

// The module's state and its library (the unavailable one unless a test installs another).
struct LibraryState {
    bool MetaStockInitialized = false;
    std::uint8_t MetaStockDirNumber = 0;
    std::shared_ptr<MetaStockFileLibrary> library;
};
LibraryState& libraryState();
void installLibrary(std::shared_ptr<MetaStockFileLibrary> library);

bool MetaStock_OpenDir(const QString& pathname);
std::int32_t MetaStock_hSecurity(const QString& Symbol);
bool MetaStock_CloseDir();
void MetaStock_UnInit();

} // namespace corv::Metastock
