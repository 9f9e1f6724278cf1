#pragma once

// libxml2's parse errors in Spanish, for the messages a school's staff reads.

#include <string>

#include "libxml_setup.hpp"

namespace tt::xml::detail {

// The reason of a parse error: our wording for the codes a broken or foreign
// file gives, with the names libxml2 reports; for any other code a general
// reason followed by libxml2's own text.
std::string SpanishReason(ErrorInfo error);

} // namespace tt::xml::detail
