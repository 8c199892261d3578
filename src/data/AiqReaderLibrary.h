#pragma once
// The AIQ reader library (tqraiq): the calls through which the data sources read AIQ data stores
// and Dial/Data download stores. Text arguments are 8-bit texts; a buffer the library writes is
// a fixed run of bytes in which it leaves a NUL-ended text. Results are whole numbers of which
// the program uses the low 16 bits.
//
// STAND-IN: the AIQ SDK behind tqraiq is not on this platform. The least form,
// `NoAiqStores`, opens no store and holds no ticker, so every read finds nothing. Tests install
// scripted libraries.

#include <QByteArray>

#include <cstdint>

namespace corv::data {

// The fields of one ticker of a store's ticker list: each buffer receives a NUL-ended text of at
// most 100 bytes; `active` receives "Download" for a ticker marked active, else the empty text.
struct AiqTickerFields {
    QByteArray ticker, Company, TickerType, Market, FirstDate, lastdate, FileName, LocalPath, active;
};

class AiqReaderLibrary {
public:
    virtual ~AiqReaderLibrary() = default;
    // Walks the ticker list of the store that the settings file names, opening it on the first
    // call (firstCall -1, then 0): -1 when the fields hold the next ticker, 1 when that ticker
    // could not be read completely, 0 at the end of the list or when the store cannot be opened
    // (the library then releases the store itself).
    // LEAST FORM: no store, so the walk ends at once.
    virtual int32_t LoadTickers2(const QByteArray& /*iniFile*/, AiqTickerFields& /*fields*/, int32_t /*firstCall*/)
    {
        return 0;
    }
    virtual int32_t InstallAIQ() = 0;
    virtual int32_t UninstallAIQ() = 0;
    virtual int32_t SetMMDDYYFormat(int32_t flag) = 0;
    // Non-zero when the store named by the settings file could be opened.
    virtual int32_t SetIni(const QByteArray& iniFile) = 0;
    // Non-zero when the store holds the ticker; selects it for the calls below.
    virtual int32_t ReadFromTicker(const QByteArray& ticker) = 0;
    virtual int32_t GetTickerType(QByteArray& buffer) = 0;
    virtual int32_t GetTickerFirstDataFormattedDate(QByteArray& buffer) = 0;
    virtual int32_t GetTickerLastUpdatedFormattedDate(QByteArray& buffer) = 0;
    // Non-zero when the store has a price record for the date text.
    virtual int32_t GetTickerPriceDataFormattedDate(const QByteArray& ticker, const QByteArray& date, float& open,
                                                    float& high, float& low, float& close, int32_t& volume,
                                                    int32_t& openInterest) = 0;
    virtual int32_t GetNextBusinessFormattedDate(QByteArray& buffer) = 0;
    // The code of the last error (100: a business day without a record); its text in the buffer.
    virtual int32_t GetLastAIQError(QByteArray& buffer) = 0;
};

// LEAST FORM: no AIQ store can be opened here.
class NoAiqStores : public AiqReaderLibrary {
public:
    int32_t InstallAIQ() override { return 0; }
    int32_t UninstallAIQ() override { return 0; }
    int32_t SetMMDDYYFormat(int32_t) override { return 0; }
    int32_t SetIni(const QByteArray&) override { return 0; }
    int32_t ReadFromTicker(const QByteArray&) override { return 0; }
    int32_t GetTickerType(QByteArray&) override { return 0; }
    int32_t GetTickerFirstDataFormattedDate(QByteArray&) override { return 0; }
    int32_t GetTickerLastUpdatedFormattedDate(QByteArray&) override { return 0; }
    int32_t GetTickerPriceDataFormattedDate(const QByteArray&, const QByteArray&, float&, float&, float&, float&,
                                            int32_t&, int32_t&) override
    {
        return 0;
    }
    int32_t GetNextBusinessFormattedDate(QByteArray&) override { return 0; }
    int32_t GetLastAIQError(QByteArray&) override { return 0; }
};

// The library in use: the one the data-source services hold, else the least form.
AiqReaderLibrary& aiqReaderLibrary();

} // namespace corv::data
