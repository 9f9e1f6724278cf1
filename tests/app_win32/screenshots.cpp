// Pictures of the two Win32 windows' client areas, as Wine draws them, to
// compare the view before and after a change that must not move a pixel:
//   app_win32_screenshots <folder>   (under Wine, on a private X display)
// writes main-window.bmp and template-dialog.bmp.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/logic/modelo_plantillas.hpp"
#include "app/win32/main_form.hpp"
#include "app/win32/plantillas.hpp"
#include "platform/win32/windows_api.hpp"

namespace {

namespace fs = std::filesystem;

// How long Wine takes to put a shown window on the screen, in ms.
constexpr UINT kPausa = 1500;

fs::path carpeta;
bool bien = true;

// The client area as it stands on the screen, as a 24-bit bottom-up BMP.
void Guardar(HWND ventana, const char* nombre) {
    RECT cliente;
    GetClientRect(ventana, &cliente);
    POINT esquina{0, 0};
    ClientToScreen(ventana, &esquina);
    const int ancho = cliente.right, alto = cliente.bottom;
    HDC pantalla = GetDC(nullptr);
    HDC copia = CreateCompatibleDC(pantalla);
    HBITMAP imagen = CreateCompatibleBitmap(pantalla, ancho, alto);
    const HGDIOBJ antes = SelectObject(copia, imagen);
    BitBlt(copia, 0, 0, ancho, alto, pantalla, esquina.x, esquina.y, SRCCOPY);
    SelectObject(copia, antes);

    BITMAPINFOHEADER cabecera{};
    cabecera.biSize = sizeof cabecera;
    cabecera.biWidth = ancho;
    cabecera.biHeight = alto;
    cabecera.biPlanes = 1;
    cabecera.biBitCount = 24;
    cabecera.biCompression = BI_RGB;
    const int fila = (ancho * 3 + 3) / 4 * 4;
    std::vector<char> pixeles(static_cast<std::size_t>(fila * alto));
    GetDIBits(copia, imagen, 0, static_cast<UINT>(alto), pixeles.data(), reinterpret_cast<BITMAPINFO*>(&cabecera),
              DIB_RGB_COLORS);
    DeleteObject(imagen);
    DeleteDC(copia);
    ReleaseDC(nullptr, pantalla);

    BITMAPFILEHEADER archivo{};
    archivo.bfType = 0x4D42; // "BM"
    archivo.bfOffBits = sizeof archivo + sizeof cabecera;
    archivo.bfSize = static_cast<DWORD>(archivo.bfOffBits + pixeles.size());
    std::ofstream salida(carpeta / nombre, std::ios::binary);
    salida.write(reinterpret_cast<const char*>(&archivo), sizeof archivo);
    salida.write(reinterpret_cast<const char*>(&cabecera), sizeof cabecera);
    salida.write(pixeles.data(), static_cast<std::streamsize>(pixeles.size()));
    bien = bien && static_cast<bool>(salida);
}

HWND dialogo = nullptr;

void CALLBACK FotografiarDialogo(HWND, UINT, UINT_PTR temporizador, DWORD) {
    KillTimer(nullptr, temporizador);
    Guardar(dialogo, "template-dialog.bmp");
    // Its code is one the model offers, so the close box closes it.
    PostMessageW(dialogo, WM_CLOSE, 0, 0);
}

tt::importer::OpcionesPlantilla Ejemplo() {
    return {{{"ORD", "Jornada ordinaria", "01/09/2024", "21/06/2025"},
             {"INT", "Jornada intensiva", "01/06/2025", "30/06/2025"}},
            {{"08:15-09:10", "ORD"}, {"09:10-10:05", "ORD"}, {"11:00-11:30 Recreo", "ORD"}, {"08:00-09:00", "INT"}}};
}

void Esperar(UINT ms) {
    const DWORD hasta = GetTickCount() + ms;
    MSG mensaje;
    while (GetTickCount() < hasta) {
        while (PeekMessageW(&mensaje, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&mensaje);
        Sleep(20);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: app_win32_screenshots <carpeta>\n");
        return 2;
    }
    carpeta = argv[1];
    fs::create_directories(carpeta);

    tt::app::win32::TMForm ventana;
    ventana.mostrar();
    Esperar(kPausa);
    Guardar(ventana.ventana(), "main-window.bmp");

    tt::app::ModeloPlantillas modelo(Ejemplo());
    tt::app::win32::TPlantillas plantillas(modelo, ventana.ventana());
    dialogo = plantillas.ventana();
    SetTimer(nullptr, 0, kPausa, FotografiarDialogo);
    plantillas.ejecutar();
    return bien ? 0 : 1;
}
