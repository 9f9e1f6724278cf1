/*
 * Picks out the keys a window answers itself, tells whether a message belongs to a window or its
 * controls, and runs a message loop. The loop gives each message first to the window's own
 * handler, then to the dialog manager, and only then to translation and dispatch.
 */
#include "app/win32/message_loop.hpp"

#include "platform/win32/windows_api.hpp"

namespace tt::app::win32 {

std::optional<Tecla> TeclaDe(const MSG& mensaje) {
    if (mensaje.message != WM_KEYDOWN) return std::nullopt;
    for (const int modificador : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (GetKeyState(modificador) < 0) return std::nullopt;
    switch (mensaje.wParam) {
    case VK_RETURN:
        return Tecla::Intro;
    case VK_ESCAPE:
        return Tecla::Escape;
    case VK_F1:
        return Tecla::F1;
    default:
        return std::nullopt;
    }
}

bool EsDe(const MSG& mensaje, HWND__* ventana) {
    return ventana != nullptr && (mensaje.hwnd == ventana || IsChild(ventana, mensaje.hwnd));
}

bool AtenderMensajes(HWND__* ventana, const std::function<bool(const MSG&)>& atender,
                     const std::function<bool()>& terminado) {
    MSG mensaje;
    while (!terminado()) {
        const BOOL hay = GetMessageW(&mensaje, nullptr, 0, 0);
        if (hay == 0) {
            PostQuitMessage(static_cast<int>(mensaje.wParam));
            return false;
        }
        if (hay < 0) return false; // only with a bad window argument, which we never pass
        if (atender && atender(mensaje)) continue;
        // Skipped once the window is gone, as IsDialogMessageW needs a live window.
        if (IsWindow(ventana) && IsDialogMessageW(ventana, &mensaje)) continue;
        TranslateMessage(&mensaje);
        DispatchMessageW(&mensaje);
    }
    return true;
}

} // namespace tt::app::win32
