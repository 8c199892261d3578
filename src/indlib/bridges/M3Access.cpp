// M3 market data server access: connection, symbol list, subscriptions and history reading over
// the server's two client libraries. Those libraries are bound by ordinal number; this build
// looks each ordinal up as the symbol "Ordinal<number>" of M3ACCESS.dll or M3HIST.dll.

#include "indlib/bridges/RuntimeLibrary.h"
#include "indlib/frame/Missing.h"

#include <tqrind32/barbuilder.h>
#include <tqrind32/m3access.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace corv::indlib {
namespace {

constexpr std::int32_t kM3ClientId = 0x54515233;  // identifies this client to the M3 interface
constexpr int kM3Slots = 1000;
constexpr int kMaxBlocks = 5;
constexpr double kUnixEpochDate = 25569.0;  // 1970-01-01 in days since 1899-12-30

// Offsets inside the records of the client libraries.
constexpr std::size_t kEntryDescription = 20;
constexpr std::size_t kRecordByte = 296;
constexpr std::size_t kRecordStamp = 348;
constexpr std::size_t kSymbolBuffer = 20;
constexpr std::size_t kDescriptionBuffer = 31;

using ServerEvent = void (*)(std::int32_t);
using Ord19 = std::int32_t (*)(std::int32_t, std::int32_t, ServerEvent, std::int32_t, std::int32_t);
using Ord30 = const void* (*)(const void*, std::int32_t);
using Ord271 = void* (*)(const char*);
using Ord281 = void (*)(void*);
using Ord251 = std::int32_t (*)(std::int32_t);
using Ord252 = void (*)();
using Ord255 = void* (*)(std::int32_t, void*, void*);
using Ord272 = void (*)(void*, std::int32_t, std::int32_t, std::int32_t);
using Ord277 = const void* (*)(void*, const void*, std::int32_t);
using Ord256 = void (*)(void*);

struct M3Bar
{
    double date;
    float open, high, low, close, volume;
};

struct M3State
{
    void* access = nullptr;
    void* history = nullptr;
    Ord19 openServer = nullptr;
    Ord30 nextSymbol = nullptr;
    Ord271 addSymbol = nullptr;
    Ord281 removeSymbol = nullptr;
    Ord251 attachHistory = nullptr;
    Ord252 detachHistory = nullptr;
    Ord255 openHistory = nullptr;
    Ord272 prepareHistory = nullptr;
    Ord277 nextRecord = nullptr;
    Ord256 closeHistory = nullptr;

    volatile bool connected = false;
    void* handles[kM3Slots] = {};
    double stamps[kM3Slots] = {};
    const void* lastEntry = nullptr;

    // M3HistoryBuffer: the bars of the last read, newest first, at most five blocks of
    // `blockLength` bars (kept as one array; position p lies in block p / blockLength).
    std::vector<M3Bar> bars;
    std::int64_t blockLength = 0;
    std::int32_t barCount = 0;
};

M3State& m3()
{
    static M3State state;
    return state;
}

template <class F>
F ordinal(void* lib, int number)
{
    char name[24];
    std::snprintf(name, sizeof name, "Ordinal%d", number);
    return reinterpret_cast<F>(runtimeSymbol(lib, name));
}

// Loads both client libraries once; false when they are not available on this platform.
bool clientLibraries()
{
    M3State& s = m3();
    if (s.access != nullptr && s.history != nullptr) return true;
    void* access = openRuntimeLibrary("M3ACCESS.dll");
    void* history = openRuntimeLibrary("M3HIST.dll");
    if (access == nullptr || history == nullptr) {
        closeRuntimeLibrary(access);
        closeRuntimeLibrary(history);
        return false;
    }
    s.openServer = ordinal<Ord19>(access, 19);
    s.nextSymbol = ordinal<Ord30>(access, 30);
    s.addSymbol = ordinal<Ord271>(access, 271);
    s.removeSymbol = ordinal<Ord281>(access, 281);
    s.attachHistory = ordinal<Ord251>(history, 251);
    s.detachHistory = ordinal<Ord252>(history, 252);
    s.openHistory = ordinal<Ord255>(history, 255);
    s.prepareHistory = ordinal<Ord272>(history, 272);
    s.nextRecord = ordinal<Ord277>(history, 277);
    s.closeHistory = ordinal<Ord256>(history, 256);
    if (!s.openServer || !s.nextSymbol || !s.addSymbol || !s.removeSymbol || !s.attachHistory ||
        !s.detachHistory || !s.openHistory || !s.prepareHistory || !s.nextRecord || !s.closeHistory) {
        closeRuntimeLibrary(access);
        closeRuntimeLibrary(history);
        return false;
    }
    s.access = access;
    s.history = history;
    return true;
}

bool loaded()
{
    return m3().access != nullptr;
}

// Called by M3ACCESS.dll: 1 connected, 2 disconnected.
void serverEvent(std::int32_t code)
{
    M3State& s = m3();
    if (code == 1) {
        s.attachHistory(0);
        s.connected = true;
    } else if (code == 2) {
        s.detachHistory();
        s.connected = false;
    }
}

bool validSlot(std::int32_t slot)
{
    return slot >= 0 && slot < kM3Slots;
}

// Copies a zero-terminated string of at most `size - 1` characters.
void copyText(char* to, const char* from, std::size_t size)
{
    if (to == nullptr) return;
    std::size_t n = 0;
    if (from != nullptr)
        while (n + 1 < size && from[n] != '\0') ++n;
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

template <class T>
T field(const void* record, std::size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
    return v;
}

struct HistoryRecord
{
    std::int32_t stamp;  // seconds since 1970 (intraday) or packed day, month, year (daily)
    double open, high, low, close;
    std::int32_t volume;
};

HistoryRecord readRecord(const void* r)
{
    return {field<std::int32_t>(r, 0),  field<double>(r, 4),  field<double>(r, 12),
            field<double>(r, 20), field<double>(r, 28), field<std::int32_t>(r, 36)};
}

// Local midnight of a daily record's day as a date.
double localMidnight(int day, int month, int year)
{
    std::tm t{};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_isdst = -1;
    const std::time_t secs = std::mktime(&t);
    return static_cast<double>(secs) / 86400.0 + kUnixEpochDate;
}

void resetBuffer()
{
    M3State& s = m3();
    std::vector<M3Bar>().swap(s.bars);
    s.blockLength = 0;
}

std::int32_t getData(std::int32_t slot, double start, double end, std::int32_t barMinutes,
                     TqrM3Progress progress)
{
    M3State& s = m3();
    s.barCount = 0;
    if (!loaded() || !s.connected || !validSlot(slot) || s.handles[slot] == nullptr) return 0;
    const std::int32_t stamp = field<std::int32_t>(s.handles[slot], kRecordStamp);
    if (!(stamp > s.stamps[slot])) return 0;
    s.stamps[slot] = stamp;
    if (barMinutes <= 0) return 0;  // no bar length: nothing can be grouped

    const double span = end - start;
    const double intervals = std::trunc(span * 1440.0 / barMinutes);
    std::int64_t k = std::isfinite(intervals) && std::fabs(intervals) < 4e18 ? static_cast<std::int64_t>(intervals) : 0;
    std::int64_t block = barMinutes < 1440 ? (k + 2) / 5 : k + 2;
    if (block < 1) block = 1;
    resetBuffer();
    s.blockLength = block;
    const std::int64_t capacity = block * kMaxBlocks;

    const bool intraday = barMinutes < 1440;
    void* hist = s.openHistory(intraday ? 1 : 0, s.handles[slot], s.handles[slot]);
    s.prepareHistory(hist, 0, 1, 0);

    double currentNumber = -1.0;  // intraday: number of the current bar's interval
    int currentMonth = -1, currentYear = -1;
    bool haveBar = false;
    bool skipping = false;  // the current bar lies after the end date
    int lastPercent = 0;
    const void* rec = nullptr;
    while ((rec = s.nextRecord(hist, rec, 1)) != nullptr) {
        const HistoryRecord r = readRecord(rec);
        bool newBar;
        double date = 0.0;
        if (intraday) {
            const double d = static_cast<double>(r.stamp) / (60.0 * barMinutes);
            const double e = std::trunc(d) + 1.0;
            newBar = !haveBar || !(e == currentNumber || d == currentNumber);
            if (newBar) {
                currentNumber = e;
                date = e * barMinutes / 1440.0 + kUnixEpochDate;
            }
        } else {
            const int day = r.stamp & 0xFF;
            const int month = (r.stamp >> 8) & 0xFF;
            const int year = static_cast<std::uint16_t>((static_cast<std::uint32_t>(r.stamp) >> 16) & 0xFFFF);
            if (barMinutes == 43200)
                newBar = !haveBar || month != currentMonth || year != currentYear;
            else if (barMinutes == 525600)
                newBar = !haveBar || year != currentYear;
            else if (barMinutes == 129600)  // quarterly
                newBar = !haveBar || (month - 1) / 3 != (currentMonth - 1) / 3 || year != currentYear;
            else
                newBar = true;
            if (newBar) {
                currentMonth = month;
                currentYear = year;
                date = localMidnight(day, month, year);
            }
        }

        if (newBar) {
            haveBar = true;
            if (date < start) break;
            skipping = std::trunc(date) > end;
            if (skipping) continue;
            if (static_cast<std::int64_t>(s.bars.size()) >= capacity) break;  // buffer full
            if (progress != nullptr && span > 0.0) {
                const double p = std::trunc((end - date) * 100.0 / span);
                if (p != lastPercent && std::fabs(p) < 2e9) {
                    lastPercent = static_cast<int>(p);
                    progress(lastPercent);
                }
            }
            s.bars.push_back({date, static_cast<float>(r.open), static_cast<float>(r.high),
                              static_cast<float>(r.low), static_cast<float>(r.close),
                              static_cast<float>(r.volume)});
            ++s.barCount;
        } else if (!skipping && !s.bars.empty()) {
            // An older record of the current bar.
            M3Bar& b = s.bars.back();
            b.open = static_cast<float>(r.open);
            if (static_cast<float>(r.high) > b.high) b.high = static_cast<float>(r.high);
            if (static_cast<float>(r.low) < b.low) b.low = static_cast<float>(r.low);
            b.volume = b.volume + static_cast<float>(r.volume);
        }
    }
    s.closeHistory(hist);
    return s.barCount;
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API std::int32_t TQR_M3OpenServer(void)
{
    M3State& s = m3();
    for (int i = 0; i < kM3Slots; ++i) {
        s.handles[i] = nullptr;
        s.stamps[i] = -1.0;
    }
    if (!clientLibraries()) return 0;  // not available on this platform
    const std::int32_t r = s.openServer(3, kM3ClientId, serverEvent, 1, 0);
    if (r == 0) {
        s.connected = s.attachHistory(0) == 0;
        return -1;
    }
    if (r == -1) s.connected = false;
    return 0;
}

TQRIND32_API std::int32_t TQR_M3GetNextSymbol(char* symbol, char* description,
                                              std::int32_t securityType, std::int32_t first)
{
    M3State& s = m3();
    const void* entry = nullptr;
    if (loaded()) entry = s.nextSymbol(first != 0 ? nullptr : s.lastEntry, securityType);
    s.lastEntry = entry;
    if (entry == nullptr) {
        copyText(symbol, nullptr, kSymbolBuffer);
        copyText(description, nullptr, kDescriptionBuffer);
        return 0;
    }
    const char* text = static_cast<const char*>(entry);
    copyText(symbol, text, kSymbolBuffer);
    copyText(description, text + kEntryDescription, kDescriptionBuffer);
    return -1;
}

TQRIND32_API std::int32_t TQR_M3AddSymbol(std::int32_t slot, const char* symbol,
                                          std::int32_t* recordByte)
{
    M3State& s = m3();
    if (!loaded() || !validSlot(slot) || symbol == nullptr) return 0;
    if (s.handles[slot] != nullptr) return 0;
    void* handle = s.addSymbol(symbol);
    s.handles[slot] = handle;
    if (handle == nullptr) return 0;
    if (recordByte != nullptr) *recordByte = field<std::uint8_t>(handle, kRecordByte);
    return -1;
}

TQRIND32_API std::int32_t TQR_M3RemoveSymbol(std::int32_t slot)
{
    M3State& s = m3();
    if (!validSlot(slot)) return 0;
    if (loaded() && s.handles[slot] != nullptr) s.removeSymbol(s.handles[slot]);
    s.handles[slot] = nullptr;
    s.stamps[slot] = -1.0;
    return 0;
}

TQRIND32_API std::int32_t TQR_M3GetData(std::int32_t slot, double startDate, double endDate,
                                        std::int32_t barMinutes, TqrM3Progress progress)
{
    return getData(slot, startDate, endDate, barMinutes, progress);
}

TQRIND32_API void TQR_M3SetData(double* dates, float* open, float* high, float* low, float* close,
                                float* volume, double dateOffset)
{
    M3State& s = m3();
    const std::int32_t n = std::min<std::int64_t>(s.barCount, static_cast<std::int64_t>(s.bars.size()));
    if (dates && open && high && low && close && volume) {
        for (std::int32_t k = 1; k < n; ++k) {
            const M3Bar& b = s.bars[static_cast<std::size_t>(k)];
            const std::int32_t row = n - k - 1;
            dates[row] = date_time_cleanup(b.date - dateOffset);
            open[row] = b.open;
            high[row] = b.high;
            low[row] = b.low;
            close[row] = b.close;
            volume[row] = b.volume;
        }
    }
    // Only the newest bar remains.
    if (s.bars.size() > 1) {
        // A fresh one-bar buffer gives the memory of the others back.
        std::vector<M3Bar> newest(1, s.bars.front());
        s.bars.swap(newest);
    }
    s.barCount = 1;
}

TQRIND32_API std::int32_t TQR_M3SetDataRow(double* date, float* open, float* high, float* low,
                                           float* close, float* volume)
{
    M3State& s = m3();
    if (s.blockLength == 0 || s.barCount <= 0 ||
        static_cast<std::size_t>(s.barCount) > s.bars.size())
        return s.barCount;
    const M3Bar& b = s.bars[static_cast<std::size_t>(s.barCount - 1)];
    if (date) *date = b.date;
    if (open) *open = b.open;
    if (high) *high = b.high;
    if (low) *low = b.low;
    if (close) *close = b.close;
    if (volume) *volume = b.volume;
    --s.barCount;
    s.bars.resize(static_cast<std::size_t>(s.barCount));
    if (s.barCount == 0) resetBuffer();
    return s.barCount;
}

} // extern "C"
