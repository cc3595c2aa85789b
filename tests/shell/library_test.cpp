/*
 * Checks how library names are mapped, found, loaded and searched for exports. The Windows DLL
 * names are turned into lib*.so names and looked up in one given folder. Two folders of stub
 * libraries tell a library with the export from one that loads but lacks it.
 */
#include "platform/library.h"

#include <gtest/gtest.h>

namespace vd::platform {
namespace {

const std::string kWith = VD_STUB_DIR "/stubs_with";
const std::string kWithout = VD_STUB_DIR "/stubs_without";

TEST(Library, FileNameFollowsTheSystemsRule) {
    EXPECT_EQ(libraryFileName("ZirkoVXImport.dll"), "libZirkoVXImport.so");
    EXPECT_EQ(libraryFileName("ZirkoFirmFlash.DLL"), "libZirkoFirmFlash.so");
    EXPECT_EQ(libraryFileName("antbridge"), "libantbridge.so");
}

TEST(Library, ExistsOnlyInTheGivenFolder) {
    EXPECT_TRUE(libraryExists(kWith, "ZirkoTAV5Setup.dll"));
    EXPECT_FALSE(libraryExists(kWith, "ZirkoOther.dll"));
    // The parent folder does not count, although the file lies in a folder below it.
    EXPECT_FALSE(libraryExists(VD_STUB_DIR, "ZirkoTAV5Setup.dll"));
}

TEST(Library, FindsExportsOfALoadedLibrary) {
    Library with(kWith, "ZirkoFirmFlash.dll");
    ASSERT_TRUE(with.loaded());
    EXPECT_NE(with.symbol("UpdateTav5"), nullptr);
    EXPECT_EQ(with.symbol("NoSuchExport"), nullptr);

    Library without(kWithout, "ZirkoFirmFlash.dll");
    ASSERT_TRUE(without.loaded());
    EXPECT_EQ(without.symbol("UpdateTav5"), nullptr);

    // Moving hands the loaded library to the new object: the source then reports not loaded, and
    // the symbol is found through the target.
    Library moved = std::move(with);
    EXPECT_TRUE(moved.loaded());
    EXPECT_FALSE(with.loaded());
    EXPECT_NE(moved.symbol("UpdateTav5"), nullptr);
}

TEST(Library, MissingLibraryIsNotLoaded) {
    Library missing(kWith, "ZirkoMissing.dll");
    EXPECT_FALSE(missing.loaded());
    // Asking an object that loaded nothing must give null, so callers can test the symbol alone.
    EXPECT_EQ(missing.symbol("UpdateTav5"), nullptr);
    // A bare name must not reach the system's library search.
    Library bare("", "c.dll");
    EXPECT_FALSE(bare.loaded());
}

} // namespace
} // namespace vd::platform
