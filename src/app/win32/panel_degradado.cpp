/*
 * Creates child panels painted as a vertical gradient in two bands: inicio to medio over the top
 * half, then medio to fin over the bottom half. Each panel owns a heap Degradado with its three
 * colours. It is stored in the panel's user data at creation, read on each paint and deleted on
 * WM_NCDESTROY. The class is registered on the first panel, and the panel passes its controls'
 * clicks and colour requests on.
 */
#include "app/win32/panel_degradado.hpp"

#include "platform/win32/windows_api.hpp"

namespace tt::app::win32 {

namespace {

constexpr const wchar_t* kClase = L"TransTavoraVelmora.PanelDegradado";

struct Degradado {
    Color inicio, medio, fin;
};

// COLOR16 channels are 16 bits wide: the 8-bit value moves to the high byte, so 255 becomes
// 0xFF00. Alpha is 0.
TRIVERTEX Vertice(LONG x, LONG y, Color color) {
    return {x, y, static_cast<COLOR16>(GetRValue(color) << 8), static_cast<COLOR16>(GetGValue(color) << 8),
            static_cast<COLOR16>(GetBValue(color) << 8), 0};
}

void Pintar(HWND panel, HDC dc) {
    const auto* degradado = reinterpret_cast<const Degradado*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
    // Messages that arrive before creation finishes find no pointer and paint nothing.
    if (degradado == nullptr) return;
    RECT area;
    GetClientRect(panel, &area);
    // For a client area 101 high, mitad is 50: the top band covers 0 to 50 and the bottom band 50
    // to 101.
    const LONG mitad = area.bottom / 2;
    TRIVERTEX vertices[] = {
        Vertice(0, 0, degradado->inicio), Vertice(area.right, mitad, degradado->medio),
        Vertice(0, mitad, degradado->medio), Vertice(area.right, area.bottom, degradado->fin)};
    // Each pair names the upper-left and lower-right vertex of one band.
    GRADIENT_RECT tramos[] = {{0, 1}, {2, 3}};
    GradientFill(dc, vertices, 4, tramos, 2, GRADIENT_FILL_RECT_V);
}

LRESULT CALLBACK ProcedimientoPanel(HWND panel, UINT mensaje, WPARAM w, LPARAM l) {
    switch (mensaje) {
    case WM_ERASEBKGND:
        Pintar(panel, reinterpret_cast<HDC>(w));
        // Nonzero tells the system the background is erased.
        return 1;
    case WM_PRINTCLIENT: // themed buttons draw their parent's background behind their corners
        Pintar(panel, reinterpret_cast<HDC>(w));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT pintura;
        // Only validates the area; all drawing happens in WM_ERASEBKGND.
        BeginPaint(panel, &pintura);
        EndPaint(panel, &pintura);
        return 0;
    }
    case WM_COMMAND:
        // Clicks of controls inside the panel reach the window procedure that handles them.
        return SendMessageW(GetParent(panel), mensaje, w, l);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        std::intptr_t brocha = 0;
        // The brush from ColoresDeControl is returned as the message result; otherwise the default
        // colours apply.
        if (ColoresDeControl(mensaje, w, reinterpret_cast<HWND>(l), brocha)) return brocha;
        break;
    }
    case WM_NCDESTROY:
        delete reinterpret_cast<Degradado*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
        SetWindowLongPtrW(panel, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(panel, mensaje, w, l);
}

void Registrar() {
    static const bool registrada = [] {
        WNDCLASSEXW clase{};
        clase.cbSize = sizeof clase;
        clase.lpfnWndProc = ProcedimientoPanel;
        clase.hInstance = GetModuleHandleW(nullptr);
        clase.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        clase.lpszClassName = kClase;
        return RegisterClassExW(&clase) != 0;
    }();
    (void)registrada;
}

} // namespace

HWND__* CrearPanelDegradado(HWND__* padre, Limites limites, Color inicio, Color medio, Color fin) {
    Registrar();
    // A control parent, so that Tab walks into its controls.
    HWND panel = CreateWindowExW(WS_EX_CONTROLPARENT, kClase, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                 limites.x, limites.y, limites.ancho, limites.alto, padre, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // No Degradado is allocated when creation fails.
    if (panel != nullptr)
        SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Degradado{inicio, medio, fin}));
    return panel;
}

} // namespace tt::app::win32
