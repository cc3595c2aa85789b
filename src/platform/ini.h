// Settings files of sections and key=value lines, read and written by the rules of the Windows
// private-profile functions, so that a file written by the Windows program reads back unchanged.
//
// Layout:   [SECTION]          a section header; the name ends at the first ']'
//           KEY=value          a key line; blanks around key and value do not count
//           ;text              a comment (as is any other line without '=')
// Sections and keys compare case-insensitively (ASCII); the first section and the first key of a
// name win. A value has one pair of surrounding double quotes stripped on reading. Lines end in
// LF or CR LF; bytes that are not UTF-8 are read as Windows-1252. Writing a key rewrites only its
// line (or adds it at the end of its section, or adds the section at the end of the file); every
// other line, comment and the order stay as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd::platform {

class IniFile {
public:
    IniFile() = default;

    // Reads the file at path and takes path as the place save() writes to. A missing file gives
    // an empty set (every value its default) and counts as read. Returns false when the file exists
    // but cannot be read or is implausibly large; save() then refuses to replace it.
    bool load(const std::string& path);
    // Writes all lines to a temporary file in the same folder and renames it over the file, so a
    // failure never leaves a half-written file; creates the folder when missing.
    bool save();

    // The lines of a file's text, as load() takes them; path and load state stay as they are.
    void setText(std::string_view bytes);
    // The lines as save() writes them (UTF-8).
    std::string text() const;

    const std::string& path() const { return path_; }

    // The value of key in section, or def when either is missing. A key present with an empty
    // value gives the empty text, as on Windows.
    std::string get(std::string_view section, std::string_view key, std::string_view def) const;
    bool hasSection(std::string_view section) const;
    // Sets key in section. Line breaks in any argument become blanks (a value can never add a
    // line or a section), and a value that reading would change (blanks at either end, or
    // surrounding quotes) is written in quotes so that it reads back as given.
    void set(std::string_view section, std::string_view key, std::string_view value);

    // The leading decimal integer of text: optional blanks, an optional minus, then digits; no
    // digits gives 0. Wraps modulo 2^32 like the Windows profile functions, so an unsigned text of
    // a 32-bit bit set ("2147483648") reads as the same bits as its signed form.
    static std::int32_t leadingInt(std::string_view text);

private:
    // Index range [first, end) of the lines that belong to the first section of this name
    // (header excluded); first == npos when there is no such section.
    struct SectionRange {
        std::size_t first, end;
    };
    SectionRange findSection(std::string_view section) const;
    std::size_t findKey(const SectionRange& r, std::string_view key) const;

    std::string path_;
    std::vector<std::string> lines_; // UTF-8, without their line ends
    bool crlf_ = false;              // the file read used CR LF line ends; writing keeps them
    bool bom_ = false;               // the file read began with a UTF-8 byte order mark
    bool loadFailed_ = false;
};

} // namespace vd::platform
