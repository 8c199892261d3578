#include "core/AppContext.h"
#include "core/platform/Folders.h"

#include <QDir>
#include <gtest/gtest.h>

namespace corv {
namespace {

struct Counter {
    int value = 0;
};

TEST(AppContext, StateIsPerContextAndRestored)
{
    AppContext::current().state<Counter>().value = 7;
    {
        ScopedAppContext scoped(ScopedAppContext::KeepFolders);
        EXPECT_EQ(AppContext::current().state<Counter>().value, 0);
        AppContext::current().state<Counter>().value = 3;
        {
            ScopedAppContext inner;
            EXPECT_EQ(AppContext::current().state<Counter>().value, 0);
        }
        EXPECT_EQ(AppContext::current().state<Counter>().value, 3);
    }
    EXPECT_EQ(AppContext::current().state<Counter>().value, 7);
}

TEST(AppContext, TempFoldersAreCreatedAndUsed)
{
    ScopedAppContext scoped;
    ASSERT_FALSE(scoped.root().isEmpty());
    EXPECT_EQ(platform::Folders::AppPath(), scoped.root() + "/app");
    EXPECT_EQ(platform::Folders::windir(), scoped.root() + "/windows");
    EXPECT_EQ(platform::Folders::winsys(), scoped.root() + "/windows/system");
    EXPECT_TRUE(QDir(platform::Folders::winsys()).exists());
}

TEST(AppContext, FoldersFollowEnvironmentWithoutOverrides)
{
    ScopedAppContext scoped(ScopedAppContext::KeepFolders);
    qputenv("CORV_APPPATH", "/opt/corv/");
    qunsetenv("CORV_WINDIR");
    qunsetenv("CORV_WINSYS");
    EXPECT_EQ(platform::Folders::AppPath(), "/opt/corv");
    EXPECT_EQ(platform::Folders::windir(), "/opt/corv/windows");
    EXPECT_EQ(platform::Folders::winsys(), "/opt/corv/windows/system");
    qputenv("CORV_WINSYS", "/sys32");
    EXPECT_EQ(platform::Folders::winsys(), "/sys32");
    qunsetenv("CORV_APPPATH");
    qunsetenv("CORV_WINSYS");
}

} // namespace
} // namespace corv
