#include "data/MetaStockLibrary.h"

#include "core/AppContext.h"

#include "ScriptedMetaStockLibrary.h"

#include <gtest/gtest.h>


using namespace corv;
using namespace corv::Metastock;
using corv::test::ScriptedLibrary;

namespace {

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
