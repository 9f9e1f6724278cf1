#include "platform/local_time.hpp"

namespace tt::platform {

bool CalendarTime(std::time_t seconds, bool utc, std::tm& parts) {
    return utc ? gmtime_s(&parts, &seconds) == 0 : localtime_s(&parts, &seconds) == 0;
}

} // namespace tt::platform
