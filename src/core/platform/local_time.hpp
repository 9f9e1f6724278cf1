#pragma once

#include <ctime>

namespace tt::platform {

// `seconds` since 1970 on the calendar, in local time or in UTC; false when
// the system cannot express it.
bool CalendarTime(std::time_t seconds, bool utc, std::tm& parts);

} // namespace tt::platform
