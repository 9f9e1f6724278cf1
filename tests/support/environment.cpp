#include "support/environment.hpp"

#include "platform/environment.hpp"

#include <cstdlib>

#ifdef _WIN32
#include "platform/win32/wide_text.hpp"
#endif

namespace tt::testing {

namespace {

void FijarVariable(const std::string& nombre, const std::optional<std::string>& valor) {
#ifdef _WIN32
    // Wide, so that values outside the ANSI code page arrive whole; an empty
    // value removes the variable.
    _wputenv_s(platform::WideFromUtf8(nombre).c_str(), platform::WideFromUtf8(valor.value_or("")).c_str());
#else
    if (valor)
        setenv(nombre.c_str(), valor->c_str(), 1);
    else
        unsetenv(nombre.c_str());
#endif
}

} // namespace

EntornoTemporal::EntornoTemporal(const char* nombre, const char* valor)
    : nombre_(nombre), anterior_(platform::EnvironmentVariable(nombre)) {
    FijarVariable(nombre_, valor ? std::optional<std::string>(valor) : std::nullopt);
}

EntornoTemporal::~EntornoTemporal() { FijarVariable(nombre_, anterior_); }

} // namespace tt::testing
