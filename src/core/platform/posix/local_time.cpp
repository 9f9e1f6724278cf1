/*
 * Breaks a time into local calendar parts with the reentrant localtime_r, and formats the parts as
 * day/month/year and hours:minutes:seconds, zero-padded.
 */
#include "platform/local_time.hpp"

#include <cstdio>

namespace tt::platform {

std::optional<std::tm> LocalTime(std::time_t instant) {
    std::tm parts{};
    if (localtime_r(&instant, &parts) == nullptr) return std::nullopt;
    return parts;
}

std::string FormatUserDate(const std::tm& parts) {
    char text[48];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900; tm_mon 0 prints as 01.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", parts.tm_mday, parts.tm_mon + 1,
                  parts.tm_year + 1900);
    return text;
}

std::string FormatUserTime(const std::tm& parts) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace tt::platform
