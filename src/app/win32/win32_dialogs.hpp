#pragma once

// The system's dialogs as the user sees them: the common file dialog, plain
// message boxes with the application title, the help viewer.

#include <filesystem>
#include <string>

#include "app/logic/vista_principal.hpp"
#include "app/win32/handles.hpp"

namespace tt::app::win32 {

// The kOpenDialogXML dialog over `dueno`, opened at `actual`: the chosen file,
// or an empty path when cancelled. Throws tt::Error when the dialog cannot
// be shown.
std::filesystem::path ElegirArchivoXml(HWND__* dueno, const std::filesystem::path& actual);

// A message box with an OK button and the application title; `texto` UTF-8.
void MostrarMensaje(HWND__* dueno, const std::string& texto);

// The help file in the HTML Help viewer (hhctrl.ocx, loaded when first
// needed), at its contents or at the windows' help context; where that viewer
// cannot, whatever the shell opens .chm files with. False when nothing could,
// and under Wine without its HTML engine, whose viewer shows blank pages.
bool AbrirAyuda(HWND__* dueno, const std::filesystem::path& archivo, PaginaAyuda pagina);
// The same, whatever the system.
bool AbrirEnVisorDeAyuda(HWND__* dueno, const std::filesystem::path& archivo, PaginaAyuda pagina);

// Opens a file with the program the system associates with it; false when
// none could.
bool AbrirConElSistema(HWND__* dueno, const std::filesystem::path& archivo);

// Opens a local HTML page in the browser (under Wine, the desktop's); false
// when none could.
bool AbrirPaginaHtml(HWND__* dueno, const std::filesystem::path& pagina);

// Closes the viewer's windows, which the program would otherwise leave behind.
void CerrarAyuda();

} // namespace tt::app::win32
