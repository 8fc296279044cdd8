// The platform's name and the user's data folder.
#include <gtest/gtest.h>

#include <string>

#include "EnvVar.h"
#include "platform/core/System.h"

using namespace sl;

#if defined(__linux__)
// XDG_DATA_HOME counts only when it holds an absolute path; unset, empty or relative, it gives way
// to .local/share under HOME. The application's name is appended either way.
TEST(System, PlatformNameAndDataFolderFollowTheDesktopConventions) {
    EXPECT_EQ(platformName(), "Linux");
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/SupplyLines"},
        {nullptr, "/home/driver/.local/share/SupplyLines"},
        {"", "/home/driver/.local/share/SupplyLines"},
        {"relative/data", "/home/driver/.local/share/SupplyLines"},
    };
    sltest::EnvVar home("HOME", "/home/driver");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Set anew for each case, with nullptr standing for unset, while HOME stays fixed
        // throughout the loop.
        sltest::EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(userDataDir("SupplyLines"), c.expected);
    }
}
#endif
