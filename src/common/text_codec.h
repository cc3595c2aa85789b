// Text encodings: files written by the Windows program hold Windows-1252 text, the program keeps
// UTF-8 in memory.
#pragma once

#include <string>
#include <string_view>

namespace vd {

// Every byte maps to one character; the five bytes that Windows-1252 leaves undefined map to the
// control characters of the same code, so any byte string survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 byte become "?"; invalid UTF-8 bytes are taken as
// Windows-1252 bytes, so text that was never decoded passes through unchanged.
std::string utf8ToCp1252(std::string_view utf8);
// UTF-8 text as XML 1.0 character data or attribute value: "&", "<", ">", '"' and "'" escaped,
// characters XML 1.0 does not allow (control characters other than tab, line feed and carriage
// return; U+FFFE, U+FFFF) dropped, and bytes that are not UTF-8 replaced by U+FFFD, so any
// text gives a well-formed document.
std::string xmlText(std::string_view utf8);

// The text's characters with capitals made small, for finding text without regard to case: the
// Latin letters of Western and Central European languages, Greek and Cyrillic. Bytes that are not
// UTF-8 stay as they are (each as its own value above U+10FFFF), so they match only themselves.
std::u32string foldCase(std::string_view utf8);

} // namespace vd
