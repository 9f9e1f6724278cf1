#include "app/win32/wine.hpp"

#include "platform/win32/windows_api.hpp"

#include <string>

namespace tt::app::win32 {

namespace {

// Wine makes gecko\plugin in every prefix; the engine itself is a folder
// named after its version (in a prefix) or its installer (shared).
bool GuardaMotor(const std::wstring& carpeta) {
    WIN32_FIND_DATAW entrada;
    const HANDLE busqueda = FindFirstFileW((carpeta + L"\\*").c_str(), &entrada);
    if (busqueda == INVALID_HANDLE_VALUE) return false;
    bool hay = false;
    do {
        const std::wstring nombre = entrada.cFileName;
        hay = nombre != L"." && nombre != L".." && _wcsicmp(nombre.c_str(), L"plugin") != 0;
    } while (!hay && FindNextFileW(busqueda, &entrada));
    FindClose(busqueda);
    return hay;
}

} // namespace

bool BajoWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool HayMotorHtmlDeWine() {
    wchar_t windows[MAX_PATH];
    const UINT largo = GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring carpetaWindows = largo > 0 && largo < MAX_PATH ? std::wstring(windows, largo) : L"C:\\windows";
    // Installed into the prefix, or shared by the Wine packages of the host
    // (drive Z: is the host's root).
    for (const std::wstring& ruta : {carpetaWindows + L"\\system32\\gecko", carpetaWindows + L"\\syswow64\\gecko",
                                     std::wstring(L"Z:\\usr\\share\\wine\\gecko"),
                                     std::wstring(L"Z:\\usr\\local\\share\\wine\\gecko"),
                                     std::wstring(L"Z:\\opt\\wine\\gecko")})
        if (GuardaMotor(ruta)) return true;
    return false;
}

} // namespace tt::app::win32
