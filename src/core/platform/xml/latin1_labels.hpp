#pragma once

// Documents labelled ISO-8859-1 (or another name of it) are read as
// Windows-1252, as web browsers read that label: Spanish Windows programs
// write the code page's apostrophe, euro, dashes and quotes under it, which
// a strict reading turns into C1 controls that no school's data holds. They
// are written back strictly as ISO-8859-1 under the same label, so that any
// reader takes them as the label says.

#include <string>
#include <string_view>

namespace tt::xml::detail {

// Whether `label` (any case) names ISO-8859-1: the labels the WHATWG
// Encoding Standard reads as windows-1252, but for windows-1252's own names
// and those of US-ASCII.
bool IsLatin1Label(std::string_view label);

// The encoding named by the XML declaration that opens `bytes` (after a
// UTF-8 byte order mark, if any), as written; empty when the file does not
// open with a well-formed one in an ASCII-compatible encoding.
std::string DeclaredEncodingLabel(std::string_view bytes);

// Makes every Latin-1 label find libxml2's own ISO-8859-1 converter, which
// writes strictly; a build of libxml2 without iconv knows only a few of
// them. Called once, from EnsureLibxmlReady.
void RegisterLatin1Aliases();

} // namespace tt::xml::detail
