#pragma once

// Windows only: the user's date and time formats, as a user would set them in
// the regional settings, for the lifetime of the object; the earlier ones
// come back afterwards.

#include <string>

namespace tt::testing {

class FormatosRegionales {
public:
    // In Windows' format pictures: "dd/MM/yyyy", "HH:mm:ss".
    FormatosRegionales(const std::string& fechaCorta, const std::string& horaLarga);
    ~FormatosRegionales();
    FormatosRegionales(const FormatosRegionales&) = delete;
    FormatosRegionales& operator=(const FormatosRegionales&) = delete;

private:
    std::wstring fechaAnterior_;
    std::wstring horaAnterior_;
};

} // namespace tt::testing
