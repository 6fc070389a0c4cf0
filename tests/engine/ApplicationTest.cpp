/*
 * Checks how the default data folder is chosen: XDG_DATA_HOME first, then HOME, then the home
 * folder in the account database, where an empty or relative value is passed over like an unset
 * one.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/Application.h"
#include "tests/support/ScopedVariable.h"

namespace zen::test {
namespace {

TEST(ApplicationTest, TheDefaultDataFolderComesFromAbsoluteVariablesThenTheAccount) {
    // The account may have no entry or no home folder; the expected folder is then an empty path,
    // as it is for a home that isn't absolute.
    const passwd* account = getpwuid(getuid());
    const std::filesystem::path accountHome = account && account->pw_dir ? account->pw_dir : "";
    const std::filesystem::path fromAccount =
        accountHome.is_absolute() ? accountHome / ".local/share/zentrova" : std::filesystem::path();
    struct Case {
        // nullopt means the variable is unset, which is a different case from set but empty.
        std::optional<std::string> xdg, home;
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/zentrova"},
        {"", "/h", "/h/.local/share/zentrova"},
        {"x/data", "/h", "/h/.local/share/zentrova"},
        {std::nullopt, "/h", "/h/.local/share/zentrova"},
        {std::nullopt, std::nullopt, fromAccount},
        {"", "", fromAccount},
        {"x/data", "h", fromAccount},
    };
    for (const Case& c : cases) {
        // Both variables must stay in scope until DefaultDataPath has read them, so they are named
        // objects and not temporaries.
        const ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(engine::Application::DefaultDataPath(), c.folder)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace zen::test
