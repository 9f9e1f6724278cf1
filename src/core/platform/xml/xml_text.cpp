/*
 * Checks text and names before they go into an XML document, and throws tt::Error with a Spanish
 * message when one is refused. CheckText walks the UTF-8 bytes, skips printable ASCII, and has
 * libxml2 decode and test every other character. CheckName accepts simple ASCII names through a
 * local class table and passes any other name to libxml2's name validator.
 */
#include "xml_text.hpp"

#include "error.hpp"

#include <libxml/chvalid.h>
#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace tt::xml::detail {

void CheckText(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        // Most text is plain ASCII: only the other bytes need decoding.
        if (static_cast<unsigned char>(*p - 0x20) < 0x60) {
            ++p;
            continue;
        }
        // xmlGetUTF8Char reads at most `length` bytes and sets it to the count the character used,
        // so this limit keeps it inside the view near its end.
        int length = static_cast<int>(std::min<std::ptrdiff_t>(end - p, 4));
        const int cp = xmlGetUTF8Char(p, &length);
        if (cp < 0) throw Error("El texto para el documento XML no está en UTF-8 válido.");
        if (!xmlIsCharQ(cp)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            throw Error(std::string("El texto para el documento XML contiene un carácter que XML no admite (") +
                        code + ").");
        }
        p += length;
    }
}

namespace {

// 1: may start an ASCII name, 2: may follow in one.
constexpr std::array<unsigned char, 256> kAsciiName = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool follows = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        classes[static_cast<std::size_t>(c)] = static_cast<unsigned char>((start ? 1 : 0) | (follows ? 2 : 0));
    }
    return classes;
}();

bool IsAsciiName(std::string_view name) {
    if (name.empty() || (kAsciiName[static_cast<unsigned char>(name.front())] & 1) == 0) return false;
    for (const char c : name)
        if ((kAsciiName[static_cast<unsigned char>(c)] & 2) == 0) return false;
    return true;
}

} // namespace

void CheckName(std::string_view name) {
    // The program's own names are plain ASCII: no need to ask libxml2.
    if (IsAsciiName(name)) return;
    const std::string terminated(name);
    // libxml2 reads a name only up to its first NUL, so a NUL inside the name would cut it short;
    // the length comparison refuses such a name first.
    if (std::strlen(terminated.c_str()) != terminated.size() ||
        xmlValidateName(reinterpret_cast<const xmlChar*>(terminated.c_str()), 0) != 0)
        throw Error("\"" + terminated + "\" no es un nombre válido para un elemento o atributo XML.");
}

} // namespace tt::xml::detail
