/*
 * Splits a text into the pieces between separators: "a,,b" gives "a", "" and "b".
 */
#include "text/split.hpp"

namespace tt::text {

std::vector<std::string> Split(const std::string& input, char separator) {
    std::vector<std::string> parts(1);
    for (const char c : input) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace tt::text
