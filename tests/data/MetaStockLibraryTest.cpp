#include "data/MetaStockLibrary.h"

#include "core/AppContext.h"

#include <gtest/gtest.h>

#include <deque>

using namespace corv;
using namespace corv::Metastock;

namespace {

// A library whose open answers come from a script; it counts its calls.
class ScriptedLibrary : public MetaStockFileLibrary {
public:
    std::deque<std::int32_t> openAnswers;
    std::deque<std::int32_t> initAnswers{0};
    std::vector<std::int32_t> openFlags;
    int shutdowns = 0, closes = 0, inits = 0;
    std::vector<std::pair<QByteArray, std::int32_t>> securities; // symbol field, handle

    std::int32_t MSFL1_Initialize(const QString& app, const QString& user, std::int32_t version) override
    {
        EXPECT_EQ(app, "Corvtrader");
        EXPECT_EQ(user, "CorvtraderUser");
        EXPECT_EQ(version, 6510);
        ++inits;
        const std::int32_t r = initAnswers.empty() ? 0 : initAnswers.front();
        if (!initAnswers.empty())
            initAnswers.pop_front();
        return r;
    }
    std::int32_t MSFL1_OpenDirectory(const QString&, std::uint8_t& dir, std::int32_t flags) override
    {
        openFlags.push_back(flags);
        dir = 7;
        const std::int32_t r = openAnswers.empty() ? -1 : openAnswers.front();
        if (!openAnswers.empty())
            openAnswers.pop_front();
        return r;
    }
    std::int32_t MSFL1_CloseDirectory(std::uint8_t) override { return ++closes, 0; }
    std::int32_t MSFL1_Shutdown() override { return ++shutdowns, 0; }
    std::int32_t MSFL1_GetFirstSecurityInfo(std::uint8_t, SecurityInfo& info) override { return fill(0, info); }
    std::int32_t MSFL1_GetSecurityCount(std::uint8_t, std::int32_t& count) override
    {
        count = std::int32_t(securities.size());
        return 0;
    }
    std::int32_t MSFL1_GetNextSecurityInfo(std::int32_t h, SecurityInfo& info) override
    {
        for (std::size_t i = 0; i + 1 < securities.size(); ++i)
            if (securities[i].second == h)
                return fill(i + 1, info);
        return -1;
    }

    std::int32_t MSFL1_LockSecurity(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t MSFL1_UnlockSecurity(std::int32_t) override { return 0; }
    std::int32_t MSFL1_SeekBeginData(std::int32_t) override { return 0; }
    std::int32_t MSFL1_GetDataRecordCount(std::int32_t, std::int16_t& count) override
    {
        count = 0;
        return 0;
    }
    std::int32_t MSFL1_ReadDataRec(std::int32_t, PriceRec&) override { return -1; }

private:
    std::int32_t fill(std::size_t i, SecurityInfo& info)
    {
        if (i >= securities.size())
            return -1;
        info.szSymbol = securities[i].first;
        info.hSecurity = securities[i].second;
        return 0;
    }
};

class MetaStockLibraryTest : public ::testing::Test {
protected:
    MetaStockLibraryTest() { installLibrary(lib); }
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<ScriptedLibrary> lib = std::make_shared<ScriptedLibrary>();
};

} // namespace

TEST_F(MetaStockLibraryTest, UnavailableLibraryOpensNothing)
{
    installLibrary(std::make_shared<UnavailableMetaStockLibrary>());
    EXPECT_FALSE(MetaStock_OpenDir("/data/ms"));
    EXPECT_FALSE(libraryState().MetaStockInitialized);
    EXPECT_EQ(MetaStock_hSecurity("ABC"), 0);
    EXPECT_TRUE(MetaStock_CloseDir());
    MetaStock_UnInit();
}

TEST_F(MetaStockLibraryTest, OpenRetriesAndAnswers)
{
    struct Row {
        const char* name;
        std::deque<std::int32_t> opens;
        std::deque<std::int32_t> inits;
        bool result;
        std::vector<std::int32_t> flags;
        int shutdowns, closes;
    };
    const Row rows[] = {
        {"open at once", {0}, {0}, true, {0}, 0, 0},
        {"second flags", {-1, 0}, {0}, true, {0, 4}, 0, 0},
        {"third flags", {-1, -1, 2}, {0}, true, {0, 4, 64}, 0, 0},
        {"opened but unusable", {1}, {0}, false, {0}, 0, 1},
        {"restart then open", {-1, -1, -1, 0}, {0, 0}, true, {0, 4, 64, 0}, 1, 0},
        {"restart refused", {-1, -1, -1}, {0, 3}, true, {0, 4, 64}, 1, 0},
        {"restart refused with failure", {-1, -1, -1}, {0, -2}, false, {0, 4, 64}, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        lib = std::make_shared<ScriptedLibrary>();
        lib->openAnswers = row.opens;
        lib->initAnswers = row.inits;
        installLibrary(lib);
        libraryState().MetaStockInitialized = false;
        EXPECT_EQ(MetaStock_OpenDir("/data/ms"), row.result);
        EXPECT_EQ(lib->openFlags, row.flags);
        EXPECT_EQ(lib->shutdowns, row.shutdowns);
        EXPECT_EQ(lib->closes, row.closes);
        EXPECT_TRUE(libraryState().MetaStockInitialized);
    }
    lib->initAnswers = {-5};
    libraryState().MetaStockInitialized = false;
    EXPECT_FALSE(MetaStock_OpenDir("/data/ms"));
    EXPECT_FALSE(libraryState().MetaStockInitialized);
}

TEST_F(MetaStockLibraryTest, SecurityBySymbolAndShutdown)
{
    lib->securities = {{QByteArray("ABC\0\0\0", 6), 11}, {QByteArray(" XYZ  "), 12}, {QByteArray("abc"), 13}};
    lib->openAnswers = {0};
    ASSERT_TRUE(MetaStock_OpenDir("/data/ms"));
    EXPECT_EQ(MetaStock_hSecurity("ABC"), 11);
    EXPECT_EQ(MetaStock_hSecurity("XYZ"), 12);
    EXPECT_EQ(MetaStock_hSecurity("abc"), 13);
    EXPECT_EQ(MetaStock_hSecurity("Abc"), 0);
    EXPECT_EQ(MetaStock_hSecurity("ABC "), 0);
    EXPECT_TRUE(MetaStock_CloseDir());
    MetaStock_UnInit();
    MetaStock_UnInit();
    EXPECT_EQ(lib->shutdowns, 1);
}
