/*
 * Hosts the converter inside a window of ours on Windows. A visible top-level window is created
 * first. The program is started with its own quoted path, the quoted action and the window handle
 * in hexadecimal. This thread then pumps the window's messages until the process ends. The window
 * must exist before the program starts, and it is destroyed only after the program has finished.
 */
#include "launch_host.hpp"

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/argument_quoting.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"

#include <cstdio>

namespace tt::standin {

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kClase = L"HoravantStandin";

LRESULT CALLBACK Procedimiento(HWND ventana, UINT mensaje, WPARAM w, LPARAM l) {
    // The window draws nothing of its own, so every message gets default handling.
    return DefWindowProcW(ventana, mensaje, w, l);
}

class VentanaWin32 {
public:
    VentanaWin32() {
        WNDCLASSEXW clase{};
        clase.cbSize = sizeof clase;
        clase.lpfnWndProc = Procedimiento;
        clase.hInstance = GetModuleHandleW(nullptr);
        clase.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        clase.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        clase.lpszClassName = kClase;
        // The result is ignored because a class that is already registered still serves
        // CreateWindowExW.
        RegisterClassExW(&clase); // already there on a second launch
        ventana_ = CreateWindowExW(0, kClase, L"Horavant", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 500,
                                   nullptr, nullptr, clase.hInstance, nullptr);
        if (ventana_ == nullptr)
            throw Error("No se puede abrir la ventana de Horavant: " +
                        platform::ErrorReason(platform::LastSystemError()));
    }
    ~VentanaWin32() { DestroyWindow(ventana_); }
    VentanaWin32(const VentanaWin32&) = delete;
    VentanaWin32& operator=(const VentanaWin32&) = delete;

    std::wstring idHexadecimal() const {
        wchar_t texto[16];
        // Uppercase hexadecimal with no prefix: a handle of 0x1A2B is passed as "1A2B".
        std::swprintf(texto, 16, L"%X", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(ventana_)));
        return texto;
    }

private:
    HWND ventana_ = nullptr;
};

HANDLE Iniciar(const fs::path& programa, const std::wstring& accion, const std::wstring& ventana) {
    std::wstring linea = platform::QuotedArgument(programa.wstring()) + L" " + platform::QuotedArgument(accion) + L" " + ventana;
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION proceso{};
    // Giving the path as the application name avoids any search, and the command line still
    // repeats it as the first argument. The buffer is passed writable because CreateProcessW may
    // modify it.
    if (!CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                        &proceso))
        throw Error("No se puede iniciar " + platform::DisplayPath(programa) + ": " +
                    platform::ErrorReason(platform::LastSystemError()));
    // Only the process handle is kept, and the caller must close it.
    CloseHandle(proceso.hThread);
    return proceso.hProcess;
}

// Waits for the program while serving our window, which the program lives in.
DWORD Esperar(HANDLE proceso) {
    for (;;) {
        // Wakes either when the process ends or when input arrives for this thread. Any other
        // result is treated as a failure.
        const DWORD despierto = MsgWaitForMultipleObjects(1, &proceso, FALSE, INFINITE, QS_ALLINPUT);
        if (despierto == WAIT_OBJECT_0) break;
        if (despierto != WAIT_OBJECT_0 + 1)
            throw Error("No se puede esperar a TransTavoraVelmora: " +
                        platform::ErrorReason(platform::LastSystemError()));
        MSG mensaje;
        // The whole queue is drained, because the wait wakes only for newly arrived input, and
        // leftover messages would leave the window unanswered.
        while (PeekMessageW(&mensaje, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&mensaje);
            DispatchMessageW(&mensaje);
        }
    }
    DWORD codigo = 0;
    GetExitCodeProcess(proceso, &codigo);
    return codigo;
}

} // namespace

std::string EjecutarEnVentanaPropia(const fs::path& programa, const std::string& accion) {
    VentanaWin32 ventana;
    const HANDLE proceso = Iniciar(programa, platform::WideFromUtf8(accion), ventana.idHexadecimal());
    DWORD codigo = 0;
    try {
        codigo = Esperar(proceso);
    } catch (...) {
        CloseHandle(proceso);
        throw;
    }
    CloseHandle(proceso);
    if (codigo == 0) return "";
    // Exceptions end a program with their status (0xC0000005...), best read in hexadecimal.
    char texto[32];
    // Small codes print in decimal ("1"), and larger ones in zero-padded hexadecimal (0x10000
    // gives "0x00010000").
    std::snprintf(texto, sizeof texto, codigo > 0xFFFF ? "0x%08lX" : "%lu", static_cast<unsigned long>(codigo));
    return std::string("TransTavoraVelmora terminó con el código ") + texto;
}

} // namespace tt::standin
