#include "en_paralelo.hpp"

#include "app/win32/message_loop.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::testing {

bool AtenderHasta(HWND__* ventana, const std::function<bool(const MSG&)>& atender,
                  const std::function<bool()>& hecho, std::chrono::milliseconds espera) {
    // A timer of the thread's own wakes the loop when nothing else comes.
    const UINT_PTR despertador = SetTimer(nullptr, 0, 20, nullptr);
    const auto fin = std::chrono::steady_clock::now() + espera;
    app::win32::AtenderMensajes(ventana, atender,
                                [&] { return hecho() || std::chrono::steady_clock::now() > fin; });
    KillTimer(nullptr, despertador);
    return hecho();
}

void Vaciar() {
    MSG mensaje;
    while (PeekMessageW(&mensaje, nullptr, 0, 0, PM_REMOVE)) {
        if (mensaje.message == WM_QUIT) continue;
        TranslateMessage(&mensaje);
        DispatchMessageW(&mensaje);
    }
}

unsigned long HiloActual() { return GetCurrentThreadId(); }

namespace {

BOOL CALLBACK CerrarVentana(HWND ventana, LPARAM) {
    if (IsWindowVisible(ventana)) PostMessageW(ventana, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

// Not every modal loop ends on WM_QUIT (Wine's dialog boxes do only when it
// is the one message waiting): the thread's windows are closed as well, a
// modal one after the other.
void Interrumpir(unsigned long hilo) {
    for (int vez = 0; vez < 20; ++vez) {
        EnumThreadWindows(hilo, CerrarVentana, 0);
        PostThreadMessageW(hilo, WM_QUIT, 0, 0);
        Sleep(100);
    }
}

} // namespace tt::testing
