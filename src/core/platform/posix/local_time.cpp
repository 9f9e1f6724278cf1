#include "platform/local_time.hpp"

namespace tt::platform {

bool CalendarTime(std::time_t seconds, bool utc, std::tm& parts) {
    return utc ? gmtime_r(&seconds, &parts) != nullptr : localtime_r(&seconds, &parts) != nullptr;
}

} // namespace tt::platform
