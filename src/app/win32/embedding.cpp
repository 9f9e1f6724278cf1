/*
 * Places this program's top-level Win32 window into a host window whose handle arrives as a 32-bit
 * number. The window either becomes a real child or stays a borderless popup that the host owns.
 * The popup is laid over the host's client area, and SeguirAnfitrion keeps it there as the host
 * moves.
 */
#include "app/win32/embedding.hpp"

#include "app/win32/wine.hpp"
#include "platform/win32/windows_api.hpp"

namespace tt::app::win32 {

namespace {

// The top left of the host's client area, in screen coordinates.
POINT OrigenDelCliente(HWND anfitrion) {
    POINT origen{0, 0};
    ClientToScreen(anfitrion, &origen);
    return origen;
}

} // namespace

FormaIncrustada FormaDelSistema() {
    return BajoWine() ? FormaIncrustada::Superpuesta : FormaIncrustada::Hija;
}

HWND__* VentanaDeManejador(std::uint32_t manejador) {
    // The handle goes through int32 so that its sign is extended. For example, 0xFFFF1234 becomes
    // 0xFFFFFFFFFFFF1234 on 64-bit Windows.
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(static_cast<std::int32_t>(manejador)));
}

void Incrustar(HWND__* ventana, HWND__* anfitrion, FormaIncrustada forma) {
    // The client size is read before the frame is removed; it becomes the whole window size below.
    RECT cliente;
    GetClientRect(ventana, &cliente);

    constexpr LONG_PTR kMarco = WS_POPUP | WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    constexpr LONG_PTR kMarcoExtendido = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE |
                                         WS_EX_STATICEDGE | WS_EX_APPWINDOW;
    // Both WS_POPUP and WS_CHILD are cleared here, so only the one that the chosen form sets
    // remains.
    const LONG_PTR estilo = GetWindowLongPtrW(ventana, GWL_STYLE) & ~kMarco;
    SetWindowLongPtrW(ventana, GWL_EXSTYLE, GetWindowLongPtrW(ventana, GWL_EXSTYLE) & ~kMarcoExtendido);

    POINT origen{0, 0};
    if (forma == FormaIncrustada::Hija) {
        // The child style first, then the parent, as SetParent asks.
        SetWindowLongPtrW(ventana, GWL_STYLE, estilo | WS_CHILD);
        SetParent(ventana, anfitrion);
    } else {
        SetWindowLongPtrW(ventana, GWL_STYLE, estilo | WS_POPUP);
        // For a popup, GWLP_HWNDPARENT sets the owner, not a parent.
        SetWindowLongPtrW(ventana, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(anfitrion));
        // A popup is positioned in screen coordinates, while a child stays at 0,0 of its parent's
        // client area.
        origen = OrigenDelCliente(anfitrion);
    }
    // SWP_FRAMECHANGED applies the new styles; with no frame left, the window size equals the
    // client size kept earlier.
    SetWindowPos(ventana, nullptr, origen.x, origen.y, cliente.right, cliente.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void SeguirAnfitrion(HWND__* ventana, HWND__* anfitrion) {
    const POINT origen = OrigenDelCliente(anfitrion);
    RECT donde;
    GetWindowRect(ventana, &donde);
    // Moves the window only when it is out of place.
    if (donde.left != origen.x || donde.top != origen.y)
        SetWindowPos(ventana, nullptr, origen.x, origen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace tt::app::win32
