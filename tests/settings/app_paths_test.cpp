// Where the program finds its help pages: beside it in the build tree, under share/doc installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app_paths.h"
#include "support/scratch_dir.h"

namespace {
namespace fs = std::filesystem;

TEST(AppPaths, HelpPagesBesideTheProgramElseInTheDocumentationFolder) {
    vd::test::ScratchDir dir{"app_paths_test"};
    const fs::path prefix = dir.path() / "usr";
    const std::string program = (prefix / "lib/velodat").string();
    fs::create_directories(program);
    // Nothing installed: the folder beside the program, so a message can name it.
    EXPECT_EQ(vd::platform::helpDir(program), program + "/help");

    fs::create_directories(prefix / "share/doc/velodat/help");
    EXPECT_EQ(vd::platform::helpDir(program), (prefix / "share/doc/velodat/help").string());

    fs::create_directories(program + "/help");
    EXPECT_EQ(vd::platform::helpDir(program), program + "/help");
}

} // namespace
