#include "text/codepage.hpp"

#include <iterator>
#include <optional>

namespace tt::text {

namespace {

constexpr char kSubstitute = '?';

// Code points of the bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined stand for the C1 control of the same value. Every other byte
// equals its code point.
constexpr char32_t kBlock80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// Reads the UTF-8 character at `pos` and moves past it. A malformed sequence
// gives nullopt and moves past its longest well-formed start only, so the
// character after a broken one survives. Overlong forms, surrogates and code
// points above U+10FFFF are malformed: their second byte falls outside the
// range allowed for their first.
std::optional<char32_t> ReadUtf8(std::string_view s, std::size_t& pos) {
    const auto first = static_cast<unsigned char>(s[pos++]);
    if (first < 0x80) return first;

    int missing = 0;
    char32_t codePoint = 0;
    unsigned char minimum = 0x80, maximum = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        missing = 1;
        codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        missing = 2;
        codePoint = first & 0x0F;
        if (first == 0xE0) minimum = 0xA0;      // overlong
        else if (first == 0xED) maximum = 0x9F; // surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
        missing = 3;
        codePoint = first & 0x07;
        if (first == 0xF0) minimum = 0x90;      // overlong
        else if (first == 0xF4) maximum = 0x8F; // above U+10FFFF
    } else {
        return std::nullopt;
    }

    for (; missing > 0; --missing) {
        if (pos >= s.size()) return std::nullopt;
        const auto following = static_cast<unsigned char>(s[pos]);
        if (following < minimum || following > maximum) return std::nullopt;
        codePoint = (codePoint << 6) | (following & 0x3F);
        ++pos;
        minimum = 0x80;
        maximum = 0xBF;
    }
    return codePoint;
}

// Every code point of the code page lies below U+10000: three bytes at most.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kBlock80[byte - 0x80];
    return byte;
}

int Windows1252Byte(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < std::size(kBlock80); ++i)
        if (kBlock80[i] == codePoint) return static_cast<int>(0x80 + i);
    return -1;
}

namespace {

char ByteOf(char32_t codePoint) {
    const int byte = Windows1252Byte(codePoint);
    return byte < 0 ? kSubstitute : static_cast<char>(byte);
}

} // namespace

namespace {

// Where the run of ASCII bytes that starts at `pos` ends: it reads the same
// in both encodings.
std::size_t AsciiEnd(std::string_view input, std::size_t pos) {
    while (pos < input.size() && static_cast<unsigned char>(input[pos]) < 0x80) ++pos;
    return pos;
}

} // namespace

std::string Narrow(std::string_view utf8) {
    std::string ansi;
    ansi.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t stop = AsciiEnd(utf8, pos);
        ansi.append(utf8.substr(pos, stop - pos));
        pos = stop;
        if (pos == utf8.size()) break;
        const auto codePoint = ReadUtf8(utf8, pos);
        ansi += codePoint ? ByteOf(*codePoint) : kSubstitute;
    }
    return ansi;
}

bool FitsWindows1252(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto codePoint = ReadUtf8(utf8, pos);
        if (!codePoint || Windows1252Byte(*codePoint) < 0) return false;
    }
    return true;
}

std::string Widen(std::string_view ansi) {
    std::string utf8;
    utf8.reserve(ansi.size());
    for (std::size_t pos = 0; pos < ansi.size();) {
        const std::size_t stop = AsciiEnd(ansi, pos);
        utf8.append(ansi.substr(pos, stop - pos));
        pos = stop;
        if (pos < ansi.size()) AppendUtf8(utf8, CodePointOf(static_cast<unsigned char>(ansi[pos++])));
    }
    return utf8;
}

} // namespace tt::text
