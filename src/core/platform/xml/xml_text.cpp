#include "xml_text.hpp"

#include "error.hpp"

#include <libxml/chvalid.h>
#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace tt::xml::detail {

void CheckText(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        // Most text is plain ASCII: only the other bytes need decoding.
        if (*p >= 0x20 && *p < 0x80) {
            ++p;
            continue;
        }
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

bool IsAsciiNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsAsciiNameChar(char c) {
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

void CheckName(std::string_view name) {
    // The program's own names are plain ASCII: no need to ask libxml2.
    if (!name.empty() && IsAsciiNameStart(name.front()) &&
        std::all_of(name.begin() + 1, name.end(), IsAsciiNameChar))
        return;
    const std::string terminated(name);
    if (std::strlen(terminated.c_str()) != terminated.size() ||
        xmlValidateName(reinterpret_cast<const xmlChar*>(terminated.c_str()), 0) != 0)
        throw Error("\"" + terminated + "\" no es un nombre válido para un elemento o atributo XML.");
}

} // namespace tt::xml::detail
