/*
 * Breaks a UTC instant into std::tm fields with std::chrono calendar types instead of the C
 * library, for instants from 1970 through 9999.
 */
#include "platform/local_time.hpp"

#include <chrono>

namespace tt::platform {

// Counted here rather than by gmtime: Windows' C runtime gives up after the
// year 3000.
std::optional<std::tm> UtcTime(std::time_t instant) {
    using namespace std::chrono;
    constexpr std::time_t kFirst = 0;           // 1970-01-01 00:00:00
    constexpr std::time_t kLast = 253402300799; // 9999-12-31 23:59:59
    if (instant < kFirst || instant > kLast) return std::nullopt;
    const sys_seconds moment{seconds{instant}};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    // Flooring to days gives that day's midnight, so the remainder is the time of day, always
    // under 24 hours.
    const hh_mm_ss time{moment - day};
    std::tm parts{};
    parts.tm_year = static_cast<int>(date.year()) - 1900;
    // std::chrono months run 1..12, tm_mon 0..11.
    parts.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    parts.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.tm_hour = static_cast<int>(time.hours().count());
    parts.tm_min = static_cast<int>(time.minutes().count());
    parts.tm_sec = static_cast<int>(time.seconds().count());
    // c_encoding counts Sunday as 0, as tm_wday does: 1970-01-01, a Thursday, gives 4.
    parts.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    // Days since January 1, counted from 0: 1970-02-01 gives 31.
    parts.tm_yday = static_cast<int>((day - sys_days{date.year() / January / 1}).count());
    return parts;
}

} // namespace tt::platform
