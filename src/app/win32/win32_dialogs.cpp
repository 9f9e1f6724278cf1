#include "app/win32/win32_dialogs.hpp"

#include "app/logic/formularios.hpp"
#include "app/win32/wine.hpp"
#include "error.hpp"
#include "platform/win32/argument_quoting.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <cderr.h>
#include <commdlg.h>
#include <htmlhelp.h>
#include <shellapi.h>

#include <cstdio>

namespace tt::app::win32 {

namespace {

std::wstring Texto(std::string_view utf8) { return platform::WideFromUtf8(std::string(utf8)); }

using FuncionHtmlHelp = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

// Loaded at run time: a program linked to it would not start where it is missing.
FuncionHtmlHelp HtmlHelp(bool cargar) {
    static HMODULE modulo = nullptr;
    static FuncionHtmlHelp funcion = nullptr;
    if (modulo == nullptr && cargar) {
        modulo = LoadLibraryW(L"hhctrl.ocx");
        if (modulo != nullptr)
            funcion = reinterpret_cast<FuncionHtmlHelp>(
                reinterpret_cast<void*>(GetProcAddress(modulo, "HtmlHelpW")));
    }
    return funcion;
}

bool Dialogo(OPENFILENAMEW& dialogo, std::wstring& archivo) {
    dialogo.lpstrFile = archivo.data();
    dialogo.nMaxFile = static_cast<DWORD>(archivo.size());
    return GetOpenFileNameW(&dialogo) != 0;
}

} // namespace

std::filesystem::path ElegirArchivoXml(HWND__* dueno, const std::filesystem::path& actual) {
    // Room for any path Windows takes, the chosen one included.
    constexpr std::size_t kLargo = 32768;
    std::wstring archivo = actual.wstring();
    if (archivo.size() >= kLargo) archivo.clear();
    archivo.resize(kLargo, L'\0');

    OPENFILENAMEW dialogo{};
    dialogo.lStructSize = sizeof dialogo;
    dialogo.hwndOwner = dueno;
    // One filter whose name is its mask.
    const std::wstring mascara = Texto(kOpenDialogXML.mascara);
    const std::wstring filtro = mascara + L'\0' + mascara + L'\0';
    const std::wstring titulo = Texto(kOpenDialogXML.titulo);
    const std::wstring extension = Texto(kOpenDialogXML.extension);
    dialogo.lpstrFilter = filtro.c_str();
    dialogo.nFilterIndex = 1;
    dialogo.lpstrTitle = titulo.c_str();
    dialogo.lpstrDefExt = extension.c_str();
    // A name that names no file comes back too: the run says it does not exist.
    dialogo.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (Dialogo(dialogo, archivo)) return std::filesystem::path(archivo.c_str());

    DWORD error = CommDlgExtendedError();
    // The file chosen before may name a folder that is gone, or be malformed:
    // the dialog then opens where it would on its own.
    if (error == FNERR_INVALIDFILENAME && !actual.empty()) {
        archivo.assign(kLargo, L'\0');
        if (Dialogo(dialogo, archivo)) return std::filesystem::path(archivo.c_str());
        error = CommDlgExtendedError();
    }
    if (error == 0) return {}; // cancelled
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "0x%lX", static_cast<unsigned long>(error));
    throw Error(std::string("No se puede mostrar el diálogo para elegir el archivo XML (error ") +
                codigo + ").");
}

void MostrarMensaje(HWND__* dueno, const std::string& texto) {
    MessageBoxW(dueno, platform::WideFromUtf8(texto).c_str(), Texto(kTituloAplicacion).c_str(), MB_OK);
}

bool AbrirAyuda(HWND__* dueno, const std::filesystem::path& archivo, PaginaAyuda pagina) {
    // Blank pages help nobody: the session then opens the HTML copy, which
    // Wine hands to the desktop's browser.
    if (BajoWine() && !HayMotorHtmlDeWine()) return false;
    return AbrirEnVisorDeAyuda(dueno, archivo, pagina);
}

bool AbrirEnVisorDeAyuda(HWND__* dueno, const std::filesystem::path& archivo, PaginaAyuda pagina) {
    if (const FuncionHtmlHelp htmlHelp = HtmlHelp(true)) {
        const HWND visor = pagina == PaginaAyuda::Contenido
                               ? htmlHelp(dueno, archivo.c_str(), HH_DISPLAY_TOC, 0)
                               : htmlHelp(dueno, archivo.c_str(), HH_HELP_CONTEXT, kContextoAyuda);
        if (visor != nullptr) return true;
    }
    return AbrirConElSistema(dueno, archivo);
}

bool AbrirPaginaHtml(HWND__* dueno, const std::filesystem::path& pagina) {
    if (!BajoWine()) return AbrirConElSistema(dueno, pagina);
    // Wine's own association for web pages fails on a local file; its
    // browser bridge hands the file to the desktop's browser and says whether
    // one took it.
    std::wstring orden = L"winebrowser.exe " + platform::QuotedArgument(pagina.wstring());
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION proceso{};
    if (!CreateProcessW(nullptr, orden.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio, &proceso))
        return false;
    DWORD codigo = 1;
    if (WaitForSingleObject(proceso.hProcess, 10000) == WAIT_OBJECT_0) GetExitCodeProcess(proceso.hProcess, &codigo);
    CloseHandle(proceso.hThread);
    CloseHandle(proceso.hProcess);
    return codigo == 0;
}

bool AbrirConElSistema(HWND__* dueno, const std::filesystem::path& archivo) {
    const auto abierto = reinterpret_cast<INT_PTR>(
        ShellExecuteW(dueno, L"open", archivo.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return abierto > 32;
}

void CerrarAyuda() {
    if (const FuncionHtmlHelp htmlHelp = HtmlHelp(false)) htmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
}

} // namespace tt::app::win32
