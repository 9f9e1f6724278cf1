/*
 * Builds the GDI objects that the main window and the dialog share, and answers the messages
 * through which controls ask for them. Fonts are picked by trying the installed candidate faces.
 * For bold, the ink a sample leaves on an offscreen bitmap decides whether the bold shows. Each
 * control's colours are stored as window properties when it is made, and read back when the parent
 * answers WM_CTLCOLOR* messages. Fonts, brushes and glyph image lists are cached in function
 * statics for the program's life. A file-scope counter nests the busy pointer.
 */
#include "app/win32/window_look.hpp"

#include "platform/win32/windows_api.hpp"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tt::app::win32 {

namespace {

// Window properties holding a control's colours; a set bit above the colour
// tells black from no colour.
constexpr const wchar_t* kPropiedadTexto = L"TransTavoraVelmora.ColorTexto";
constexpr const wchar_t* kPropiedadFondo = L"TransTavoraVelmora.ColorFondo";
// Bit 24 lies just above the 24 bits of a COLORREF. GetPropW returns 0 for a missing property, so
// black is stored as 0x1000000 and reads back as set, while a control with no colour reads 0.
constexpr std::uintptr_t kHayColor = 0x1000000;

void GuardarColor(HWND control, const wchar_t* propiedad, Color color) {
    SetPropW(control, propiedad, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(color) | kHayColor));
}

// True only when GuardarColor stored a value under that property; `color` is left untouched
// otherwise.
bool LeerColor(HWND control, const wchar_t* propiedad, Color& color) {
    const auto valor = reinterpret_cast<std::uintptr_t>(GetPropW(control, propiedad));
    if ((valor & kHayColor) == 0) return false;
    color = static_cast<Color>(valor & ~kHayColor);
    return true;
}

// Returning 0 stops the enumeration at the first match, which is all HayFuente needs.
int CALLBACK AnotarFamilia(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM hallada) {
    *reinterpret_cast<bool*>(hallada) = true;
    return 0;
}

bool HayFuente(const wchar_t* nombre) {
    LOGFONTW buscada{};
    buscada.lfCharSet = DEFAULT_CHARSET;
    // At most 31 characters are copied; the zeroed struct keeps the terminator in place.
    wcsncpy(buscada.lfFaceName, nombre, LF_FACESIZE - 1);
    bool hallada = false;
    HDC pantalla = GetDC(nullptr);
    // DEFAULT_CHARSET enumerates the face in every character set, so any installed face of that
    // name sets `hallada`.
    EnumFontFamiliesExW(pantalla, &buscada, AnotarFamilia, reinterpret_cast<LPARAM>(&hallada), 0);
    ReleaseDC(nullptr, pantalla);
    return hallada;
}

// The system's message font, the last resort for any face.
LOGFONTW FuenteDeMensajes() {
    LOGFONTW descripcion{};
    NONCLIENTMETRICSW metricas{};
    metricas.cbSize = sizeof metricas;
    // DEFAULT_GUI_FONT is the fallback when the system metrics cannot be read.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metricas, &metricas, 0))
        descripcion = metricas.lfMessageFont;
    else
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof descripcion, &descripcion);
    return descripcion;
}

LOGFONTW DeLaCara(const wchar_t* cara) {
    LOGFONTW descripcion{};
    wcsncpy(descripcion.lfFaceName, cara, LF_FACESIZE - 1);
    descripcion.lfCharSet = DEFAULT_CHARSET;
    return descripcion;
}

HFONT Crear(LOGFONTW descripcion, int pixeles, int peso) {
    // A negative height asks for a character height of that many pixels, leaving out the internal
    // leading. A width of 0 lets GDI keep the face's proportions.
    descripcion.lfHeight = -pixeles;
    descripcion.lfWidth = 0;
    descripcion.lfWeight = peso;
    descripcion.lfQuality = DEFAULT_QUALITY;
    return CreateFontIndirectW(&descripcion);
}

// How much ink a sample drawn in `fuente` puts down: the sum of how dark
// each pixel came out.
long long Tinta(HFONT fuente) {
    // A top-down 32-bit DIB, 240 by 48 pixels, that is large enough for the sample at the small
    // sizes the forms use.
    constexpr int kAncho = 240, kAlto = 48;
    long long tinta = 0;
    HDC contexto = CreateCompatibleDC(nullptr);
    BITMAPINFO formato{};
    formato.bmiHeader.biSize = sizeof formato.bmiHeader;
    formato.bmiHeader.biWidth = kAncho;
    formato.bmiHeader.biHeight = -kAlto;
    formato.bmiHeader.biPlanes = 1;
    formato.bmiHeader.biBitCount = 32;
    formato.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP imagen = CreateDIBSection(contexto, &formato, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If either object could not be made, the ink stays 0, which SeVeNegrita reads as "not bold".
    if (contexto != nullptr && imagen != nullptr) {
        const HGDIOBJ imagenAntes = SelectObject(contexto, imagen);
        const HGDIOBJ fuenteAntes = SelectObject(contexto, fuente);
        RECT todo{0, 0, kAncho, kAlto};
        FillRect(contexto, &todo, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(contexto, TRANSPARENT);
        SetTextColor(contexto, RGB(0, 0, 0));
        constexpr wchar_t kMuestra[] = L"Continuar ORD Horavant";
        TextOutW(contexto, 2, 2, kMuestra, static_cast<int>(std::size(kMuestra) - 1));
        // Drawing must be finished before the DIB's memory is read directly.
        GdiFlush();
        const auto* pixeles = static_cast<const std::uint8_t*>(bits);
        // Reads the green byte of each BGRA pixel: white adds 0 and black adds 255. A full 240 by
        // 48 black area would therefore add 2,937,600.
        for (int i = 0; i < kAncho * kAlto; ++i) tinta += 255 - pixeles[4 * i + 1];
        // The original objects are selected back so that the bitmap and the DC can be deleted.
        SelectObject(contexto, fuenteAntes);
        SelectObject(contexto, imagenAntes);
    }
    if (imagen != nullptr) DeleteObject(imagen);
    if (contexto != nullptr) DeleteDC(contexto);
    return tinta;
}

// The faces to try for `nombre`, best first: itself, a face of the same
// measures where one is known, and for bold text faces whose bold cut stays
// heavy at small sizes (Windows synthesises bold for a face without one; a
// substitute's thin bold cut, hinted at 11 pixels, looks regular).
std::vector<std::wstring> Candidatas(const std::wstring& nombre, bool negrita) {
    // For example, bold Arial yields Arial, then Liberation Sans, then the two DejaVu faces. A
    // regular face other than Arial yields only itself.
    std::vector<std::wstring> caras{nombre};
    if (nombre == L"Arial") caras.push_back(L"Liberation Sans");
    if (negrita) {
        caras.push_back(L"DejaVu Sans Condensed");
        caras.push_back(L"DejaVu Sans");
    }
    return caras;
}

// The named face at that size; for bold, the first installed face whose
// bold shows; else the face of the system's message font.
HFONT FuenteHecha(const wchar_t* nombre, int pixeles, bool negrita) {
    // The cache key is face, pixel size and weight. Fonts are handed out shared and never deleted,
    // so callers must not delete them.
    static std::map<std::tuple<std::wstring, int, bool>, HFONT> hechas;
    const auto clave = std::make_tuple(std::wstring(nombre), pixeles, negrita);
    if (const auto hecha = hechas.find(clave); hecha != hechas.end()) return hecha->second;

    std::vector<LOGFONTW> caras;
    for (const auto& cara : Candidatas(nombre, negrita))
        if (HayFuente(cara.c_str())) caras.push_back(DeLaCara(cara.c_str()));
    // The system message font always comes last, so the list is never empty.
    caras.push_back(FuenteDeMensajes());

    HFONT fuente = nullptr;
    for (const LOGFONTW& cara : caras) {
        HFONT hecha = Crear(cara, pixeles, negrita ? FW_BOLD : FW_NORMAL);
        if (hecha == nullptr) continue;
        // For regular text, the first face that can be created wins. For bold text, only a face
        // whose bold passes SeVeNegrita wins.
        if (!negrita || SeVeNegrita(hecha)) {
            fuente = hecha;
            break;
        }
        // None shows its bold: the first one, as asked.
        if (fuente == nullptr) fuente = hecha;
        else DeleteObject(hecha);
    }
    // Reached only when every CreateFontIndirectW failed.
    if (fuente == nullptr) fuente = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    hechas.emplace(clave, fuente);
    return fuente;
}

// --- glyphs ---------------------------------------------------------------------

// The glyph both views draw, in an image list of premultiplied colours.
HIMAGELIST ListaDeGlifo(Glifo glifo) {
    const ImagenGlifo dibujo = DibujarGlifo(glifo);
    // A side of 0 means there is nothing to draw, and the button then gets no image list.
    if (dibujo.lado == 0) return nullptr;
    BITMAPINFO formato{};
    formato.bmiHeader.biSize = sizeof formato.bmiHeader;
    formato.bmiHeader.biWidth = dibujo.lado;
    formato.bmiHeader.biHeight = -dibujo.lado; // top row first
    formato.bmiHeader.biPlanes = 1;
    formato.bmiHeader.biBitCount = 32;
    formato.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP imagen = CreateDIBSection(nullptr, &formato, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (imagen == nullptr) return nullptr;
    // The pixels are copied as whole 32-bit values, so their byte order is the DIB's BGRA.
    std::copy(dibujo.pixeles.begin(), dibujo.pixeles.end(), static_cast<std::uint32_t*>(bits));
    // ILC_COLOR32 with no mask, so the alpha channel shapes the glyph. ImageList_Add copies the
    // bitmap, which is why it is deleted right after.
    HIMAGELIST lista = ImageList_Create(dibujo.lado, dibujo.lado, ILC_COLOR32, 1, 0);
    if (lista != nullptr) ImageList_Add(lista, imagen, nullptr);
    DeleteObject(imagen);
    return lista;
}

HIMAGELIST ListaDe(Glifo glifo) {
    // Each list is built on first use and shared by every button with that glyph, so it must
    // outlive them all. The statics keep it for the program's life.
    static const HIMAGELIST aceptar = ListaDeGlifo(Glifo::Aceptar);
    static const HIMAGELIST cerrar = ListaDeGlifo(Glifo::Cerrar);
    switch (glifo) {
    case Glifo::Aceptar:
        return aceptar;
    case Glifo::Cerrar:
        return cerrar;
    case Glifo::Ninguno:
        break;
    }
    return nullptr;
}

HBRUSH Brocha(Color color) {
    // A WM_CTLCOLOR* answer hands the brush back to Windows, so it must stay valid after the call.
    // Brushes are kept per colour and never deleted.
    static std::map<Color, HBRUSH> hechas;
    auto& brocha = hechas[color];
    if (brocha == nullptr) brocha = CreateSolidBrush(color);
    return brocha;
}

// How many FijarOcupado(true) calls are not yet matched by a false one.
int ocupaciones = 0;

} // namespace

// Makes a regular font from the same description (same face and height), then compares the ink of
// the two.
bool SeVeNegrita(HFONT__* fuente) {
    LOGFONTW descripcion{};
    if (GetObjectW(fuente, sizeof descripcion, &descripcion) == 0) return false;
    descripcion.lfWeight = FW_NORMAL;
    HFONT normal = CreateFontIndirectW(&descripcion);
    if (normal == nullptr) return false;
    const long long tintaNormal = Tinta(normal);
    DeleteObject(normal);
    // Bold that puts down less than two fifths more ink than the regular
    // weight reads as regular.
    return tintaNormal > 0 && Tinta(fuente) * 5 >= tintaNormal * 7;
}

HFONT__* FuenteDe(const Fuente& fuente) {
    switch (fuente.cara) {
    case Cara::Arial:
        return FuenteHecha(L"Arial", fuente.pixeles, fuente.negrita);
    case Cara::Dialogo:
        break;
    }
    // Cara::Dialogo, and any value not listed, gets the classic dialog face.
    return FuenteHecha(L"MS Sans Serif", fuente.pixeles, fuente.negrita);
}

HWND__* CrearEtiqueta(HWND__* padre, const std::wstring& texto, HFONT__* fuente, Limites limites,
                      Color color) {
    // SS_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
    HWND etiqueta = CreateWindowExW(0, L"STATIC", texto.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                    limites.x, limites.y, limites.ancho, limites.alto, padre, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    if (etiqueta == nullptr) return nullptr;
    // FALSE skips a redraw: the label has not been painted yet.
    SendMessageW(etiqueta, WM_SETFONT, reinterpret_cast<WPARAM>(fuente), FALSE);
    // ColoresDeControl reads this back when the label asks its parent for colours.
    GuardarColor(etiqueta, kPropiedadTexto, color);
    return etiqueta;
}

void CambiarTexto(HWND__* etiqueta, const std::wstring& texto) {
    SetWindowTextW(etiqueta, texto.c_str());
    // Transparent: the parent repaints what lay under the old text first.
    RECT zona;
    // The rectangle is in screen coordinates and is mapped into the parent's client area; a RECT
    // is passed as two POINTs.
    GetWindowRect(etiqueta, &zona);
    HWND padre = GetParent(etiqueta);
    MapWindowPoints(nullptr, padre, reinterpret_cast<POINT*>(&zona), 2);
    // The parent erases the old text, and RDW_ALLCHILDREN then makes the label itself paint its
    // new text on top.
    RedrawWindow(padre, &zona, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND__* CrearBoton(HWND__* padre, int id, const std::wstring& texto, Limites limites, HFONT__* fuente,
                   Glifo glifo, bool porDefecto) {
    const DWORD estilo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (porDefecto ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND boton = CreateWindowExW(0, L"BUTTON", texto.c_str(), estilo, limites.x, limites.y, limites.ancho,
                                 limites.alto, padre, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (boton == nullptr) return nullptr;
    SendMessageW(boton, WM_SETFONT, reinterpret_cast<WPARAM>(fuente), FALSE);
    // ListaDe gives null for Glifo::Ninguno or when the list could not be built, and the button
    // then shows only its text.
    if (HIMAGELIST lista = ListaDe(glifo)) {
        BUTTON_IMAGELIST imagen{};
        imagen.himl = lista;
        imagen.margin = {6, 0, 0, 0};
        imagen.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
        // The image sits 6 pixels from the left edge, to the left of the text.
        SendMessageW(boton, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&imagen));
    }
    return boton;
}

void FijarFondo(HWND__* control, Color fondo) {
    GuardarColor(control, kPropiedadFondo, fondo);
    COMBOBOXINFO partes{};
    partes.cbSize = sizeof partes;
    // GetComboBoxInfo fails for anything but a combo box. A combo's edit and drop-down list are
    // windows of their own and send their own WM_CTLCOLOR* messages, so they need the property
    // too.
    if (GetComboBoxInfo(control, &partes)) {
        if (partes.hwndItem) GuardarColor(partes.hwndItem, kPropiedadFondo, fondo);
        if (partes.hwndList) GuardarColor(partes.hwndList, kPropiedadFondo, fondo);
    }
}

bool ColoresDeControl(unsigned mensaje, std::uintptr_t dc, HWND__* control, std::intptr_t& resultado) {
    HDC contexto = reinterpret_cast<HDC>(dc);
    Color color = 0;
    switch (mensaje) {
    case WM_CTLCOLORSTATIC:
        if (!LeerColor(control, kPropiedadTexto, color)) return false;
        // The label draws over its parent's background: text is transparent and the returned brush
        // paints nothing.
        SetBkMode(contexto, TRANSPARENT);
        SetTextColor(contexto, color);
        resultado = reinterpret_cast<std::intptr_t>(GetStockObject(NULL_BRUSH));
        return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (!LeerColor(control, kPropiedadFondo, color)) return false;
        // The text background matches the brush, so the area behind the characters and the rest of
        // the control are the same colour.
        SetBkColor(contexto, color);
        resultado = reinterpret_cast<std::intptr_t>(Brocha(color));
        return true;
    // Other messages, such as WM_CTLCOLORBTN, are left to the caller's default handling.
    default:
        return false;
    }
}

bool ConservarFoco(HWND__* ventana, unsigned mensaje, std::uintptr_t w, HWND__*& foco, HWND__* porDefecto) {
    // On deactivation, only a focused child of `ventana` is remembered, so the focus of another
    // window is never stored.
    if (mensaje == WM_ACTIVATE && LOWORD(w) == WA_INACTIVE) {
        const HWND actual = GetFocus();
        if (actual != nullptr && IsChild(ventana, actual)) foco = actual;
        return true;
    }
    if (mensaje != WM_ACTIVATE && mensaje != WM_SETFOCUS) return false;
    // The remembered control is used only if it still exists and is enabled.
    HWND destino = foco != nullptr && IsWindow(foco) && IsWindowEnabled(foco) ? foco : porDefecto;
    if (destino == nullptr || !IsWindowEnabled(destino)) destino = GetNextDlgTabItem(ventana, nullptr, FALSE);
    if (destino != nullptr) SetFocus(destino);
    return true;
}

void FijarOcupado(bool si) {
    // Clamped at 0, so a stray extra false cannot leave the counter behind. For example, true,
    // true, false leaves 1, and the pointer stays busy.
    ocupaciones = std::max(0, ocupaciones + (si ? 1 : -1));
    SetCursor(LoadCursorA(nullptr, ocupaciones > 0 ? IDC_WAIT : IDC_ARROW));
}

bool PunteroOcupado() {
    // Returns false when not busy, so the caller falls back to the default WM_SETCURSOR handling.
    if (ocupaciones == 0) return false;
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return true;
}

} // namespace tt::app::win32
