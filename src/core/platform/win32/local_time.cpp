/*
 * Turns a time_t into local calendar parts and formats those parts in the user's short date and
 * time formats. Each format call first copies the parts into a SYSTEMTIME. When Windows cannot
 * format them, a Spanish Error is thrown that gives the system's reason.
 */
#include "platform/local_time.hpp"

#include "error.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::platform {

namespace {

SYSTEMTIME SystemTime(const std::tm& parts) {
    SYSTEMTIME time{};
    // tm counts years from 1900 and months from 0, while SYSTEMTIME counts from 0 and 1. So tm_mon
    // 0 becomes wMonth 1; milliseconds stay zero.
    time.wYear = static_cast<WORD>(parts.tm_year + 1900);
    time.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    time.wDay = static_cast<WORD>(parts.tm_mday);
    time.wHour = static_cast<WORD>(parts.tm_hour);
    time.wMinute = static_cast<WORD>(parts.tm_min);
    time.wSecond = static_cast<WORD>(parts.tm_sec);
    return time;
}

// Called right after the failed call, while its error code still holds.
[[noreturn]] void CannotFormat() {
    throw Error("No se puede dar formato a la fecha con la configuración regional del usuario: " +
                ErrorReason(LastSystemError()) + ".");
}

} // namespace

std::optional<std::tm> LocalTime(std::time_t instant) {
    std::tm parts{};
    // A nonzero result, such as for an instant outside the range the runtime accepts, gives no
    // parts.
    if (localtime_s(&parts, &instant) != 0) return std::nullopt;
    return parts;
}

std::string FormatUserDate(const std::tm& parts) {
    const SYSTEMTIME time = SystemTime(parts);
    wchar_t text[128];
    // A result of 0 covers any failure, including text that does not fit in 128 wide characters;
    // CannotFormat reads its code before anything else can overwrite it.
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 128, nullptr) == 0)
        CannotFormat();
    return Utf8FromWide(text);
}

std::string FormatUserTime(const std::tm& parts) {
    const SYSTEMTIME time = SystemTime(parts);
    wchar_t text[128];
    if (GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, text, 128) == 0) CannotFormat();
    return Utf8FromWide(text);
}

} // namespace tt::platform
