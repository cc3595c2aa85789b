// The version compiled into each binary of the system, and its reader.
//
// Each program and library places one version block in its own file with VD_VERSION_BLOCK (in
// exactly one of its own source files, not in a static library, so the linker keeps it):
//
//   marker "\x01VDVERSIONBLOCK\x01"
//   "Key=Value\0" ...          Language, CompanyName, FileDescription, FileVersion ("2.3.0.7"),
//                              InternalName, LegalCopyright, OriginalFilename, ProductName,
//                              ProductVersion, FileFlags (decimal; 0x2 = prerelease)
//   "\0"                       end of the block
//
// TMyFileVersionInfo finds the block in a binary file by scanning for the marker and checks every
// string against the file's bounds; a block that does not parse is skipped and the scan goes on.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#define VD_VERSION_STR2(x) #x
#define VD_VERSION_STR(x) VD_VERSION_STR2(x)
#define VD_VERSION_MARKER "\x01VDVERSIONBLOCK\x01"
// The version of the system, the project's version in CMakeLists.txt: "2.3.0". The package, the
// programs and their version blocks all show this one number.
#define VD_VERSION_NUMBER                                                                          \
    VD_VERSION_STR(VELODAT_VERSION_MAJOR)                                                          \
    "." VD_VERSION_STR(VELODAT_VERSION_MINOR) "." VD_VERSION_STR(VELODAT_VERSION_PATCH)
// The version block's file version: the version and the build number, "2.3.0.7".
#define VD_VERSION_TEXT VD_VERSION_NUMBER "." VD_VERSION_STR(VELODAT_VERSION_BUILD)

// description: what the binary is; fileName: its file name.
#define VD_VERSION_BLOCK(description, fileName)                                                    \
    [[gnu::used, gnu::section(".vdversion")]] static const char kVdVersionBlock[] =                \
        VD_VERSION_MARKER                                                                          \
        "Language=Deutsch (Deutschland)\0"                                                         \
        "CompanyName=Zirko Sport\0"                                                                \
        "FileDescription=" description "\0"                                                        \
        "FileVersion=" VD_VERSION_TEXT "\0"                                                        \
        "InternalName=" fileName "\0"                                                              \
        "LegalCopyright=© Zirko Sport\0"                                                          \
        "OriginalFilename=" fileName "\0"                                                          \
        "ProductName=Velodat\0"                                                                    \
        "ProductVersion=" VD_VERSION_NUMBER "\0"                                                 \
        "FileFlags=" VD_VERSION_STR(VELODAT_VERSION_FLAGS) "\0"

namespace vd::platform {

class TMyFileVersionInfo {
public:
    // String kinds by number; 13 asks for the name given to GetString.
    enum Kind {
        kLanguage = 0,
        kCompanyName,
        kFileDescription,
        kFileVersion,
        kInternalName,
        kLegalCopyright,
        kOriginalFilename,
        kProductName,
        kProductVersion,
        kComments,
        kLegalTrademarks,
        kPrivateBuild,
        kSpecialBuild,
        kNamed
    };
    static constexpr std::uint32_t kPrereleaseFlag = 0x2;
    static constexpr std::size_t kMaxBlockBytes = 4096;

    explicit TMyFileVersionInfo(std::string fileName);

    bool IsValid() const { return valid_; }
    const std::string& fileName() const { return fileName_; }
    // The value of a kind (for kNamed: of name); empty when invalid, unknown kind or missing.
    std::string GetString(int kind, std::string_view name = {}) const;
    int Major() const { return major_; }
    int Minor() const { return minor_; }
    int Patch() const { return patch_; }
    int Build() const { return build_; }
    bool IsPrerelease() const { return flags_ & kPrereleaseFlag; }

private:
    bool parseBlock(std::span<const std::uint8_t> bytes);

    std::string fileName_;
    bool valid_ = false;
    std::map<std::string, std::string, std::less<>> strings_;
    int major_ = 0, minor_ = 0, patch_ = 0, build_ = 0;
    std::uint32_t flags_ = 0;
};

} // namespace vd::platform
