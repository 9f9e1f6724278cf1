#pragma once

// The seam between the main window's behaviour (SesionPrincipal) and a
// toolkit that draws it: what the session asks of a view, and what a view
// forwards to the session. Text is UTF-8; nothing here knows a toolkit.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tt::app {

class ModeloPlantillas;

// The keys that mean something to the two windows.
enum class Tecla { Intro, Escape, F1 };

// The main window's buttons, to say which one has the focus.
enum class Control { Ninguno, BExportar, BImportar, BClose, Button1 };

// What of the help file to show: its contents ("F1 Ayuda"), or the topic of
// the help context every window of the program carries (F1).
enum class PaginaAyuda { Contenido, Contexto };
inline constexpr unsigned kContextoAyuda = 3;

enum class Incrustacion {
    Hecha,           // the window now lives inside the foreign one
    NoExisteVentana, // the handle names no window
    NoAdmitida,      // this graphics system cannot embed into another program's window
};

class VistaPrincipal {
public:
    virtual ~VistaPrincipal() = default;

    // The "Archivo XML" dialog, opened at `actual` (the file chosen last, or
    // empty): the chosen file, or an empty path when cancelled.
    virtual std::filesystem::path elegirArchivoXml(const std::filesystem::path& actual) = 0;
    // A message box with an OK button and the application title, over the
    // topmost of the program's windows; returns once it is acknowledged.
    virtual void mensaje(const std::string& texto) = 0;
    // Opens the help file with the system's viewer, at `pagina` where the
    // viewer can tell; false when none could open it.
    virtual bool abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda pagina) = 0;
    // Opens an HTML page in the system's browser; false when none could.
    virtual bool abrirPagina(const std::filesystem::path& pagina) = 0;
    // Makes the window a borderless child of the foreign window `manejador`
    // and calls `alDesaparecer` once that window is gone. Unless Hecha, the
    // window is left as it was.
    virtual Incrustacion incrustar(std::uint32_t manejador, std::function<void()> alDesaparecer) = 0;
    // BExportar and BImportar.
    virtual void habilitarEjecucion(bool habilitada) = 0;
    // The busy pointer over the whole program.
    virtual void ocupado(bool si) = 0;
    // Closes the window; the view then reports FormClose as for any closing.
    virtual void cerrar() = 0;
    // "Plantillas Horarias", shown modally until the model lets it close.
    virtual void elegirPlantilla(ModeloPlantillas& modelo) = 0;
};

// What a view forwards from its widgets, named after the window's handlers.
class EventosPrincipal {
public:
    virtual ~EventosPrincipal() = default;
    // The window is on screen (called again on later showings, which do nothing).
    virtual void FormShow() = 0;
    virtual void BExportarClick() = 0; // left "Aceptar": the import
    virtual void BImportarClick() = 0; // right "Aceptar": the export
    virtual void Button1Click() = 0;   // "F1 Ayuda"
    virtual void alPulsarTecla(Tecla tecla, Control enfocado) = 0;
    // The window is closing, however that came about ("&Salir", the close
    // box, cerrar(), the host window going away).
    virtual void FormClose() = 0;
};

} // namespace tt::app
