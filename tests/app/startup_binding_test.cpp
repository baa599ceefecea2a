// Runs in a process of its own (ISOLATED in CMakeLists.txt): other tests load COMCTL32.
#include <gtest/gtest.h>
#include <windows.h>

#include "startup_support.h"

namespace startuptest {
namespace {

TEST(StartupComctlBinding, LibraryLoadsOnlyAfterTheContextIsActive)
{
    ASSERT_FALSE(ComctlLoaded()) << "something in the test process loaded COMCTL32 already";
    Observer observer(L"/iccstd");
    EXPECT_EQ(observer.Run(), 0);
    EXPECT_TRUE(observer.Boxes().empty());
    EXPECT_FALSE(S().fComctlLoadedAtActivate);
    // The standard classes are the first call, and that call is what binds the library.
    EXPECT_FALSE(S().fComctlLoadedAtIccStandard);
    EXPECT_TRUE(ComctlLoaded());
}

}  // namespace
}  // namespace startuptest
