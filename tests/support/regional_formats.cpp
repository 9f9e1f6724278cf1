/*
 * Swaps the user's short date and long time formats through the Win32 locale calls and puts the
 * saved formats back on destruction.
 */
#include "support/regional_formats.hpp"

#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <stdexcept>

namespace tt::testing {

namespace {

// A return of 0 means the call failed, for instance when the format needs more than the 100
// characters the buffer holds.
std::wstring Formato(LCTYPE cual) {
    wchar_t texto[100];
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, cual, texto, 100) == 0)
        throw std::runtime_error("GetLocaleInfoEx");
    return texto;
}

void Fijar(LCTYPE cual, const std::wstring& formato) {
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, cual, formato.c_str())) throw std::runtime_error("SetLocaleInfoW");
}

} // namespace

FormatosRegionales::FormatosRegionales(const std::string& fechaCorta, const std::string& horaLarga)
    : fechaAnterior_(Formato(LOCALE_SSHORTDATE)), horaAnterior_(Formato(LOCALE_STIMEFORMAT)) {
    Fijar(LOCALE_SSHORTDATE, platform::WideFromUtf8(fechaCorta));
    Fijar(LOCALE_STIMEFORMAT, platform::WideFromUtf8(horaLarga));
}

FormatosRegionales::~FormatosRegionales() {
    // Results are not checked, so the destructor never throws.
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, fechaAnterior_.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, horaAnterior_.c_str());
}

} // namespace tt::testing
