// M3 market data server access through stand-in client libraries built with the tests.

#include "IndlibTestSupport.h"

#include <tqrind32/barbuilder.h>
#include <tqrind32/m3access.h>

#include <dlfcn.h>

#include <cstdlib>
#include <ctime>

namespace corv::indlib::test {
namespace {

std::vector<std::int32_t> g_progress;
void recordProgress(std::int32_t p) { g_progress.push_back(p); }

struct Rec
{
    unsigned char bytes[40];
};

Rec record(std::int32_t stamp, double o, double h, double l, double c, std::int32_t v)
{
    Rec r{};
    std::memcpy(r.bytes, &stamp, 4);
    std::memcpy(r.bytes + 4, &o, 8);
    std::memcpy(r.bytes + 12, &h, 8);
    std::memcpy(r.bytes + 20, &l, 8);
    std::memcpy(r.bytes + 28, &c, 8);
    std::memcpy(r.bytes + 36, &v, 4);
    return r;
}

std::int32_t utc(int year, int month, int day, int h, int m)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    return static_cast<std::int32_t>(timegm(&t));
}

std::int32_t dayStamp(int year, int month, int day)
{
    return day | (month << 8) | (year << 16);
}

double dateOf(std::int32_t secs) { return secs / 86400.0 + 25569.0; }

class M3Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        tzset();
        ::setenv("CORV_RUNTIME_LIBRARY_PATH", FAKE_RUNTIME_DIR, 1);
        access_ = dlopen(FAKE_RUNTIME_DIR "/M3ACCESS.dll", RTLD_NOW | RTLD_LOCAL);
        hist_ = dlopen(FAKE_RUNTIME_DIR "/M3HIST.dll", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(access_, nullptr);
        ASSERT_NE(hist_, nullptr);
        fn<void (*)()>(access_, "FakeM3_Reset")();
        for (int s = 0; s < 1000; ++s) TQR_M3RemoveSymbol(s);
        g_progress.clear();
    }
    void TearDown() override
    {
        ::unsetenv("CORV_RUNTIME_LIBRARY_PATH");
        dlclose(access_);
        dlclose(hist_);
    }
    template <class F>
    F fn(void* lib, const char* name)
    {
        return reinterpret_cast<F>(dlsym(lib, name));
    }
    void defineSymbol(const char* name, unsigned char byte, const std::vector<Rec>& history)
    {
        fn<void (*)(const char*, unsigned char)>(access_, "FakeM3_DefineSymbol")(name, byte);
        history_ = history;
        fn<void (*)(const char*, const unsigned char*, int)>(access_, "FakeM3_SetHistory")(
            name, history_.empty() ? nullptr : history_[0].bytes, static_cast<int>(history_.size()));
        bump(name);
    }
    void bump(const char* name) { fn<void (*)(const char*)>(access_, "FakeM3_Bump")(name); }
    int addCalls() { return fn<int (*)()>(access_, "FakeM3_AddCalls")(); }

    void* access_ = nullptr;
    void* hist_ = nullptr;
    std::vector<Rec> history_;
};

TEST_F(M3Fixture, ConnectionAndSymbolList)
{
    fn<void (*)(int)>(access_, "FakeM3_SetRefuse")(1);
    EXPECT_EQ(TQR_M3OpenServer(), 0);
    fn<void (*)(int)>(access_, "FakeM3_SetRefuse")(0);
    EXPECT_EQ(TQR_M3OpenServer(), -1);

    auto add = fn<void (*)(const char*, const char*, int)>(access_, "FakeM3_AddEntry");
    add("AAA", "Alpha", 1);
    add("FUT", "A future", 3);
    add("CCC", "A description that is much longer than thirty characters", 1);
    char sym[20], desc[31];
    EXPECT_EQ(TQR_M3GetNextSymbol(sym, desc, 1, 1), -1);
    EXPECT_STREQ(sym, "AAA");
    EXPECT_STREQ(desc, "Alpha");
    EXPECT_EQ(TQR_M3GetNextSymbol(sym, desc, 1, 0), -1);
    EXPECT_STREQ(sym, "CCC");
    EXPECT_STREQ(desc, "A description that is much lon");
    EXPECT_EQ(TQR_M3GetNextSymbol(sym, desc, 1, 0), 0);
    EXPECT_STREQ(sym, "");
    EXPECT_STREQ(desc, "");
    EXPECT_EQ(TQR_M3GetNextSymbol(sym, desc, 3, 1), -1);
    EXPECT_STREQ(sym, "FUT");
}

TEST_F(M3Fixture, SubscriptionsBySlot)
{
    ASSERT_EQ(TQR_M3OpenServer(), -1);
    defineSymbol("AAA", 0x5A, {});
    std::int32_t byte = 0;
    EXPECT_EQ(TQR_M3AddSymbol(5, "AAA", &byte), -1);
    EXPECT_EQ(byte, 0x5A);
    const int calls = addCalls();
    EXPECT_EQ(TQR_M3AddSymbol(5, "AAA", &byte), 0);  // slot taken: the server is not asked
    EXPECT_EQ(addCalls(), calls);
    EXPECT_EQ(TQR_M3AddSymbol(6, "ZZZ", &byte), 0);  // refused by the server
    EXPECT_EQ(TQR_M3AddSymbol(1000, "AAA", &byte), 0);
    EXPECT_EQ(TQR_M3AddSymbol(-1, "AAA", &byte), 0);
    EXPECT_EQ(TQR_M3RemoveSymbol(5), 0);
    EXPECT_EQ(TQR_M3AddSymbol(5, "AAA", &byte), -1);
}

TEST_F(M3Fixture, IntradayHistoryGroupsRecordsIntoBars)
{
    ASSERT_EQ(TQR_M3OpenServer(), -1);
    // Newest first: 10:05 starts the bar dated 10:10; 10:04 and 10:02 form the bar dated 10:05.
    defineSymbol("AAA", 1,
                 {record(utc(2020, 1, 2, 10, 5), 5, 6, 4, 5.5, 10),
                  record(utc(2020, 1, 2, 10, 4), 4, 9, 3.5, 4.5, 20),
                  record(utc(2020, 1, 2, 10, 2), 3, 7, 2, 3.5, 30),
                  record(utc(2020, 1, 2, 9, 58), 2, 3, 1, 2.5, 40)});
    std::int32_t byte;
    ASSERT_EQ(TQR_M3AddSymbol(3, "AAA", &byte), -1);
    const double start = dateOf(utc(2020, 1, 2, 0, 0));
    const double end = dateOf(utc(2020, 1, 3, 0, 0));
    ASSERT_EQ(TQR_M3GetData(3, start, end, 5, recordProgress), 3);
    EXPECT_EQ(fn<int (*)()>(hist_, "FakeM3Hist_LastKind")(), 1);
    EXPECT_EQ(fn<int (*)()>(hist_, "FakeM3Hist_OpenClosed")(), 0);
    // Share of the span left after each bar: 10:10 and 10:05 both 57 %, 10:00 58 %.
    EXPECT_EQ(g_progress, (std::vector<std::int32_t>{57, 58}));

    std::vector<double> dates(2);
    std::vector<float> o(2), h(2), l(2), c(2), v(2);
    TQR_M3SetData(dates.data(), o.data(), h.data(), l.data(), c.data(), v.data(), 0.0);
    EXPECT_EQ(dates[0], date_time_cleanup(dateOf(utc(2020, 1, 2, 10, 0))));
    EXPECT_EQ(dates[1], date_time_cleanup(dateOf(utc(2020, 1, 2, 10, 5))));
    EXPECT_TRUE(sameColumn(o, {2, 3}));
    EXPECT_TRUE(sameColumn(h, {3, 9}));
    EXPECT_TRUE(sameColumn(l, {1, 2}));
    EXPECT_TRUE(sameColumn(c, {2.5f, 4.5f}));
    EXPECT_TRUE(sameColumn(v, {40, 50}));
    double d;
    float bo, bh, bl, bc, bv;
    EXPECT_EQ(TQR_M3SetDataRow(&d, &bo, &bh, &bl, &bc, &bv), 0);
    EXPECT_EQ(d, dateOf(utc(2020, 1, 2, 10, 10)));
    EXPECT_EQ(bc, 5.5f);

    // No new data on the server: nothing is read.
    EXPECT_EQ(TQR_M3GetData(3, start, end, 5, nullptr), 0);
    EXPECT_EQ(TQR_M3SetDataRow(&d, &bo, &bh, &bl, &bc, &bv), 0);

    // New data: the bars come out one at a time, oldest first.
    bump("AAA");
    ASSERT_EQ(TQR_M3GetData(3, start, end, 5, nullptr), 3);
    std::vector<double> got;
    for (std::int32_t left : {2, 1, 0}) {
        EXPECT_EQ(TQR_M3SetDataRow(&d, &bo, &bh, &bl, &bc, &bv), left);
        got.push_back(d);
    }
    EXPECT_EQ(got, (std::vector<double>{dateOf(utc(2020, 1, 2, 10, 0)), dateOf(utc(2020, 1, 2, 10, 5)),
                                        dateOf(utc(2020, 1, 2, 10, 10))}));

    // A disconnected server gives no bars.
    bump("AAA");
    fn<void (*)(std::int32_t)>(access_, "FakeM3_Event")(2);
    EXPECT_EQ(TQR_M3GetData(3, start, end, 5, nullptr), 0);
    fn<void (*)(std::int32_t)>(access_, "FakeM3_Event")(1);
    EXPECT_EQ(TQR_M3GetData(3, start, end, 5, nullptr), 3);
}

TEST_F(M3Fixture, MonthlyBarsAndTheDateRange)
{
    ASSERT_EQ(TQR_M3OpenServer(), -1);
    defineSymbol("MMM", 1,
                 {record(dayStamp(2020, 3, 2), 9, 9, 9, 9, 1),     // after the end: skipped
                  record(dayStamp(2020, 2, 28), 8, 8.5, 7, 8, 2),  // February
                  record(dayStamp(2020, 2, 3), 7, 7.5, 6.5, 7, 3),
                  record(dayStamp(2020, 1, 31), 6, 6.5, 5.5, 6, 4),  // January
                  record(dayStamp(2020, 1, 15), 5, 10, 5, 5, 5),
                  record(dayStamp(2020, 1, 2), 4, 4.5, 1, 4, 6),
                  record(dayStamp(2019, 12, 30), 3, 3, 3, 3, 7)});  // before the start: ends
    std::int32_t byte;
    ASSERT_EQ(TQR_M3AddSymbol(9, "MMM", &byte), -1);
    const double start = dateOf(utc(2020, 1, 1, 0, 0));
    const double end = dateOf(utc(2020, 2, 29, 0, 0));
    ASSERT_EQ(TQR_M3GetData(9, start, end, 43200, nullptr), 2);
    EXPECT_EQ(fn<int (*)()>(hist_, "FakeM3Hist_LastKind")(), 0);
    double d;
    float o, h, l, c, v;
    ASSERT_EQ(TQR_M3SetDataRow(&d, &o, &h, &l, &c, &v), 1);
    // January: first day's open, highest high, lowest low, last day's close, summed volume,
    // dated at the midnight of the latest day delivered.
    EXPECT_EQ(d, dateOf(utc(2020, 1, 31, 0, 0)));
    EXPECT_EQ(o, 4.0f);
    EXPECT_EQ(h, 10.0f);
    EXPECT_EQ(l, 1.0f);
    EXPECT_EQ(c, 6.0f);
    EXPECT_EQ(v, 15.0f);
    ASSERT_EQ(TQR_M3SetDataRow(&d, &o, &h, &l, &c, &v), 0);
    EXPECT_EQ(d, dateOf(utc(2020, 2, 28, 0, 0)));
    EXPECT_EQ(o, 7.0f);
    EXPECT_EQ(v, 5.0f);
}

TEST_F(M3Fixture, UnknownSlotsAndNoBarLength)
{
    ASSERT_EQ(TQR_M3OpenServer(), -1);
    EXPECT_EQ(TQR_M3GetData(-1, 0, 1, 5, nullptr), 0);
    EXPECT_EQ(TQR_M3GetData(1000, 0, 1, 5, nullptr), 0);
    EXPECT_EQ(TQR_M3GetData(7, 0, 1, 5, nullptr), 0);  // nothing subscribed
    defineSymbol("ZZ", 1, {record(utc(2020, 1, 2, 10, 5), 1, 1, 1, 1, 1)});
    std::int32_t byte;
    ASSERT_EQ(TQR_M3AddSymbol(7, "ZZ", &byte), -1);
    EXPECT_EQ(TQR_M3GetData(7, 0, 1e6, 0, nullptr), 0);
    EXPECT_EQ(TQR_M3RemoveSymbol(4000), 0);
}

} // namespace
} // namespace corv::indlib::test
