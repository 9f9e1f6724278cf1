// Arguments handed to another Windows program reach it as they were.

#include "platform/win32/argument_quoting.hpp"
#include "platform/win32/windows_api.hpp"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// Splits a command line with CommandLineToArgvW, the same parser the receiving program's runtime
// uses. It copies the wide strings out and frees the block with LocalFree, as that API requires.
std::vector<std::wstring> Partido(const std::wstring& linea) {
    int cuantos = 0;
    wchar_t** partes = CommandLineToArgvW(linea.c_str(), &cuantos);
    std::vector<std::wstring> argumentos(partes, partes + cuantos);
    LocalFree(partes);
    return argumentos;
}

// Each argument sits between a program name and "fin". Getting exactly three pieces back shows the
// quoted argument neither split nor merged with its neighbour. The cases cover an empty string,
// spaces, inner quotes, a trailing backslash, backslashes before a quote, non-ASCII text and a
// lone tab.
TEST(QuotedArgument, ComesBackWholeFromTheCommandLine) {
    const std::vector<std::wstring> casos = {
        L"exportar", L"", L"C:\\Program Files\\Horavant", L"dice \"hola\"", L"C:\\carpeta con blancos\\",
        L"a\\\\\"b", L"\\\\servidor\\compartida\\año Ω", L"\t",
    };
    for (const auto& argumento : casos) {
        const auto partido = Partido(L"programa.exe " + tt::platform::QuotedArgument(argumento) + L" fin");
        ASSERT_EQ(partido.size(), 3u);
        EXPECT_EQ(partido[1], argumento);
        EXPECT_EQ(partido[2], L"fin");
    }
    // An argument that needs no quoting comes back unchanged.
    EXPECT_EQ(tt::platform::QuotedArgument(L"exportar"), L"exportar") << "quoted what needs no quotes";
}

} // namespace
