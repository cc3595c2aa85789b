/*
 * Cuts lines out of the byte buffer at a terminator of one or two bytes.
 */
#include "tour/files/my_file.h"

namespace vd::tour {

bool TMyFile::ReadLine(std::string& line, std::size_t size) {
    line.clear();
    while (line.size() + 1 < size) {
        if (in_.atEnd()) return false;
        std::uint8_t c = in_.u8();
        if (c == term1_) {
            if (term2_ == 0) return true;
            if (!in_.atEnd()) {
                std::size_t at = in_.pos();
                if (in_.u8() == term2_) return true;
                // The byte goes back because it may itself start the terminator: with CR LF set,
                // CR CR LF ends at the second CR.
                in_.seek(at);
            }
        }
        line.push_back(char(c));
    }
    return true;
}

} // namespace vd::tour
