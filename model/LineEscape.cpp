/*
 * Copies the text byte by byte. Backslash is escaped too, so a literal backslash before an n
 * cannot be mistaken for an escaped line feed.
 */
#include "LineEscape.h"

std::string EscapeLineControls(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}
