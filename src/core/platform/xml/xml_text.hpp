#pragma once

// What a text or a name must be before it goes into a document.

#include <string_view>

namespace tt::xml::detail {

// Refuses text that would make a file nobody can read back: malformed UTF-8,
// or characters XML does not allow (control characters, NUL). Throws tt::Error.
void CheckText(std::string_view utf8);

// Throws tt::Error when `name` is no XML name.
void CheckName(std::string_view name);

} // namespace tt::xml::detail
