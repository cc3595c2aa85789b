// Where the program finds its help pages (beside it in the build tree, under share/doc installed)
// and the user's documents folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

TEST(AppPaths, DocumentsFolderFromTheUsersFolderSettings) {
    vd::test::ScratchDir dir{"app_paths_docs"};
    const std::string home = (dir.path() / "home").string();
    const std::string config = (dir.path() / "config").string();
    fs::create_directories(config);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const struct {
        const char* dirs; // user-dirs.dirs, or none
        std::string documents;
    } cases[] = {
        {nullptr, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "/Dokumente"},
        {"# the user's own\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"/data/docs\"\n",
         "/data/docs"},
        // The home folder itself, a relative path or a line without its closing quote: none.
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\n", home + "/Documents"},
        // The last setting holds, as in a shell; a line may end in CR LF; "$HOMEX" is no $HOME.
        {"XDG_DOCUMENTS_DIR=\"$HOME/alt\"\nXDG_DOCUMENTS_DIR=\"$HOME/neu\"\n", home + "/neu"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\r\n", home + "/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/docs\"\n", home + "/Documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirs ? c.dirs : "no user-dirs.dirs");
        fs::remove(config + "/user-dirs.dirs");
        if (c.dirs)
            std::ofstream(config + "/user-dirs.dirs") << c.dirs;
        EXPECT_EQ(vd::platform::documentsDir(), c.documents);
    }
}

} // namespace
