#include "platform/ini.h"

#include <filesystem>
#include <optional>

#include "common/file_io.h"
#include "common/text_codec.h"

namespace vd::platform {

namespace {

namespace fs = std::filesystem;

// A settings file is a few kilobytes; anything far larger is not one (or a device file that
// never ends) and is refused rather than read into memory.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// The section name of a header line, or nothing when the line is no header.
bool headerName(std::string_view line, std::string_view& name) {
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    line.remove_prefix(1);
    name = trim(line.substr(0, line.find(']')));
    return true;
}

// Key and raw value of a key line; comments and lines without '=' are none.
bool keyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';')
        return false;
    std::size_t eq = line.find('=');
    if (eq == npos)
        return false;
    key = trim(line.substr(0, eq));
    value = line.substr(eq + 1);
    return !key.empty();
}

bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i - 1 < n)
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::string oneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

// A value that reading would change (blanks at an end, one pair of surrounding quotes) goes
// into quotes, which reading strips again.
std::string encodeValue(std::string_view value) {
    std::string v = oneLine(value);
    bool quote = !v.empty() && (isBlank(v.front()) || isBlank(v.back()) ||
                                (v.size() >= 2 && v.front() == '"' && v.back() == '"'));
    return quote ? '"' + v + '"' : v;
}

} // namespace

bool IniFile::load(const std::string& path) {
    path_ = path;
    loadFailed_ = false;
    setText({});

    // A missing file (or a folder on the way that is a file): nothing was ever saved here.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found)
        return true;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (st.type() == fs::file_type::regular && fs::file_size(path, ec) <= kMaxFileBytes && !ec)
        bytes = readFileBytes(path);
    if (!bytes || bytes->size() > kMaxFileBytes) {
        loadFailed_ = true;
        return false;
    }
    setText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return true;
}

void IniFile::setText(std::string_view bytes) {
    lines_.clear();
    crlf_ = false;
    bom_ = bytes.starts_with("\xEF\xBB\xBF");
    if (bom_)
        bytes.remove_prefix(3);
    std::size_t firstLf = bytes.find('\n');
    crlf_ = firstLf != npos && firstLf > 0 && bytes[firstLf - 1] == '\r';
    while (!bytes.empty()) {
        std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes.remove_prefix(lf == npos ? bytes.size() : lf + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines_.push_back(isUtf8(line) ? std::string(line) : cp1252ToUtf8(line));
    }
}

std::string IniFile::text() const {
    const char* eol = crlf_ ? "\r\n" : "\n";
    std::string out = bom_ ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines_) {
        out += line;
        out += eol;
    }
    return out;
}

bool IniFile::save() {
    if (loadFailed_ || path_.empty())
        return false;
    // Through a symbolic link the file it points to is replaced, not the link.
    std::error_code ec;
    fs::path target = path_;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return false;
    }
    return writeFileAtomic(target, text());
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section).first != std::string::npos;
}

IniFile::SectionRange IniFile::findSection(std::string_view section) const {
    SectionRange r{npos, lines_.size()};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (!headerName(lines_[i], name))
            continue;
        if (r.first != npos) {
            r.end = i;
            break;
        }
        if (equalsNoCase(name, section))
            r.first = i + 1;
    }
    return r;
}

std::size_t IniFile::findKey(const SectionRange& r, std::string_view key) const {
    if (r.first == npos)
        return npos;
    for (std::size_t i = r.first; i < r.end; ++i) {
        std::string_view k, v;
        if (keyLine(lines_[i], k, v) && equalsNoCase(k, key))
            return i;
    }
    return npos;
}

std::string IniFile::get(std::string_view section, std::string_view key,
                         std::string_view def) const {
    std::size_t i = findKey(findSection(section), key);
    if (i == npos)
        return std::string(def);
    std::string_view k, v;
    keyLine(lines_[i], k, v);
    v = trim(v);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string sec = oneLine(section), k = oneLine(key), v = encodeValue(value);
    SectionRange r = findSection(sec);
    std::size_t i = findKey(r, k);
    if (i != npos) {
        // Keep the key as the file spells it, with the blanks around its '='.
        std::string& line = lines_[i];
        std::size_t at = line.find('=') + 1;
        while (at < line.size() && isBlank(line[at]))
            ++at;
        line = line.substr(0, at) + v;
        return;
    }
    std::string newLine = k + "=" + v;
    if (r.first == npos) {
        if (!lines_.empty() && !trim(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + sec + "]");
        lines_.push_back(std::move(newLine));
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    std::size_t at = r.end;
    while (at > r.first && trim(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(newLine));
}

std::int32_t IniFile::leadingInt(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        v = v * 10u + std::uint32_t(c - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - v : v);
}

} // namespace vd::platform
