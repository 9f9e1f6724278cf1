/*
 * Reads an environment variable, treating one that is unset and one set to an empty string alike
 * as absent.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace tt::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

} // namespace tt::platform
