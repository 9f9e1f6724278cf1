#pragma once

// The calendar as the system keeps it: its time zone and the user's date
// and time formats.

#include <ctime>
#include <optional>
#include <string>

namespace tt::platform {

// The calendar parts of `instant` in the system's time zone; nullopt for an
// instant the C library cannot express (Windows' stops at the year 3000).
std::optional<std::tm> LocalTime(std::time_t instant);

// The calendar parts of `instant` in UTC, the same on every system for any
// instant of years 1970 to 9999; nullopt outside them.
std::optional<std::tm> UtcTime(std::time_t instant);

// `parts` in the user's short date format and in the user's long time format
// (Windows' regional settings; elsewhere the Spanish "dd/mm/yyyy" and
// "HH:MM:SS"), UTF-8. Throws tt::Error when the system cannot format it.
std::string FormatUserDate(const std::tm& parts);
std::string FormatUserTime(const std::tm& parts);

} // namespace tt::platform
