#pragma once

// The characters Windows-1252 gives the bytes 0x80-0x9F where ISO-8859-1 has
// C1 controls: the euro, quotes, dashes and letters Spanish Windows programs
// write under an ISO-8859-1 label. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are not here.

#include <array>

namespace tt::testing {

struct SoloWindows1252 {
    unsigned char byte;
    const char* utf8;
};

inline constexpr std::array<SoloWindows1252, 27> kSoloWindows1252 = {{
    {0x80, "€"}, {0x82, "‚"}, {0x83, "ƒ"}, {0x84, "„"}, {0x85, "…"}, {0x86, "†"}, {0x87, "‡"},
    {0x88, "ˆ"}, {0x89, "‰"}, {0x8A, "Š"}, {0x8B, "‹"}, {0x8C, "Œ"}, {0x8E, "Ž"}, {0x91, "‘"},
    {0x92, "’"}, {0x93, "“"}, {0x94, "”"}, {0x95, "•"}, {0x96, "–"}, {0x97, "—"}, {0x98, "˜"},
    {0x99, "™"}, {0x9A, "š"}, {0x9B, "›"}, {0x9C, "œ"}, {0x9E, "ž"}, {0x9F, "Ÿ"},
}};

// The labels of ISO-8859-1 an XML declaration can carry, in the cases files
// are seen with.
inline constexpr std::array<const char*, 12> kEtiquetasLatin1 = {
    "ISO-8859-1", "iso-8859-1", "ISO8859-1", "iso88591",   "ISO_8859-1", "latin1",
    "Latin1",     "l1",         "iso-ir-100", "csISOLatin1", "IBM819",    "cp819"};

} // namespace tt::testing
