#pragma once

#include <string>
#include <vector>

namespace tt::text {

// The pieces of `input` between its separators, empty ones included: one
// piece more than there are separators (an empty text is one empty piece).
std::vector<std::string> Split(const std::string& input, char separator);

} // namespace tt::text
