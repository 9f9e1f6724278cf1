/*
 * Byte-wise xBase-style helpers for Windows-1252 text: trimming on the space character alone,
 * taking either end of a text, and picking out capitals or initials. For case, the LowerCase table
 * drives both FoldCase and EqualNoCase, while UpperAZ and EqualNoCaseAscii touch only A to Z.
 */
#include "text/clipper.hpp"

#include <algorithm>
#include <utility>

namespace tt::text {

namespace {

constexpr char kBlank = ' ';

// The lower-case partner of a Windows-1252 letter; any other byte as it is.
// 0xD7 and 0xF7 are the multiplication and division signs; 0xDF has no capital.
unsigned char LowerCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A; // S caron
    case 0x8C: return 0x9C; // OE
    case 0x8E: return 0x9E; // Z caron
    case 0x9F: return 0xFF; // Y diaeresis
    default: break;
    }
    // The accented capitals 0xC0 to 0xDE sit 32 below their small letters, so 0xC1 becomes 0xE1.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

} // namespace

std::string LTrim(std::string s) {
    // When s is all blanks, find_first_not_of gives npos, and erase(0, npos) empties the text.
    s.erase(0, s.find_first_not_of(kBlank));
    return s;
}

std::string RTrim(std::string s) {
    // npos + 1 wraps to 0, which empties a text made only of blanks.
    s.erase(s.find_last_not_of(kBlank) + 1);
    return s;
}

std::string AllTrim(std::string s) {
    return LTrim(RTrim(std::move(s)));
}

std::string Left(const std::string& s, int n) {
    if (n <= 0) return {};
    // n is known to be positive here, so the cast to size_t cannot wrap.
    if (static_cast<std::size_t>(n) >= s.size()) return s;
    return s.substr(0, static_cast<std::size_t>(n));
}

std::string Right(const std::string& s, int n) {
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) >= s.size()) return s;
    return s.substr(s.size() - static_cast<std::size_t>(n));
}

std::string Mayusculas(const std::string& s) {
    std::string result;
    for (char c : s)
        if (c >= 'A' && c <= 'Z') result += c;
    return result;
}

std::string Iniciales(const std::string& s) {
    std::string result;
    // The loop stops one short of the end, so a trailing blank adds nothing, and two blanks in a
    // row add the second blank: "Ana  Paz" gives " P".
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == kBlank) result += s[i + 1];
    return result;
}

std::string UpperAZ(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string FoldCase(std::string s) {
    for (char& c : s) c = static_cast<char>(LowerCase(static_cast<unsigned char>(c)));
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCase(static_cast<unsigned char>(a[i])) != LowerCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // The four-iterator form of std::equal returns false for texts of different lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace tt::text
