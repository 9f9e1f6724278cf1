#pragma once

// Stand-ins for what the window's behaviour gets from outside, recording what
// it asked: the conversion runs, and a view.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/ejecutores.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "app/logic/vista_principal.hpp"

namespace tt::app::falsos {

class EjecutoresFalsos : public Ejecutores {
public:
    // What each run does; both finish by default.
    std::function<importer::ResultadoImportacion(const importer::ParametrosImportacion&)> alImportar =
        [](const importer::ParametrosImportacion&) {
            return importer::ResultadoImportacion{};
        };
    std::function<exporter::ResultadoExportacion(const std::filesystem::path&)> alExportar =
        [](const std::filesystem::path&) {
            return exporter::ResultadoExportacion{};
        };

    std::vector<std::filesystem::path> importados; // archivoXml of every import
    std::vector<std::filesystem::path> exportados; // archivoXml of every export

    importer::ResultadoImportacion importar(const importer::ParametrosImportacion& p) override {
        importados.push_back(p.archivoXml);
        return alImportar(p);
    }
    exporter::ResultadoExportacion exportar(const std::filesystem::path& archivoXml,
                                            const std::filesystem::path&) override {
        exportados.push_back(archivoXml);
        return alExportar(archivoXml);
    }
};

// A view that answers from scripts and writes down every call. Closing
// reports FormClose to `eventos`, as a toolkit reports a window's closing.
class VistaFalsa : public VistaPrincipal {
public:
    EventosPrincipal* eventos = nullptr;

    std::deque<std::filesystem::path> respuestas; // answers of the file dialog; none left = cancelled
    std::function<void()> alElegir;               // runs while the file dialog is "open"
    bool hayVisor = true;     // a viewer for the .chm
    bool hayNavegador = true; // a browser for the help's HTML pages
    Incrustacion incrustacion = Incrustacion::Hecha;
    // What the user does in "Plantillas Horarias"; closes with "Continuar" by default.
    std::function<void(ModeloPlantillas&)> alElegirPlantilla;
    std::function<void()> alMostrarMensaje; // runs while a message is shown

    std::vector<std::filesystem::path> inicialesDelDialogo; // where each file dialog opened
    std::vector<std::string> mensajes;
    std::vector<std::filesystem::path> abiertos; // help files, as opened
    std::vector<PaginaAyuda> paginas;            // and at what
    std::vector<std::filesystem::path> paginasHtml; // help pages opened in the browser
    std::vector<std::uint32_t> manejadores;
    std::function<void()> desaparecer; // call to make the host window vanish
    bool ejecucionHabilitada = true;
    std::vector<bool> ocupaciones; // every ocupado() call, in order
    int cierres = 0;
    int dialogosDePlantilla = 0;

    bool ocupadoAhora() const { return !ocupaciones.empty() && ocupaciones.back(); }

    std::filesystem::path elegirArchivoXml(const std::filesystem::path& actual) override {
        inicialesDelDialogo.push_back(actual);
        if (alElegir) alElegir();
        if (respuestas.empty()) return {};
        auto respuesta = respuestas.front();
        respuestas.pop_front();
        return respuesta;
    }
    void mensaje(const std::string& texto) override {
        mensajes.push_back(texto);
        if (alMostrarMensaje) alMostrarMensaje();
    }
    bool abrirConVisor(const std::filesystem::path& archivo, PaginaAyuda pagina) override {
        abiertos.push_back(archivo);
        paginas.push_back(pagina);
        return hayVisor;
    }
    bool abrirPagina(const std::filesystem::path& pagina) override {
        paginasHtml.push_back(pagina);
        return hayNavegador;
    }
    Incrustacion incrustar(std::uint32_t manejador, std::function<void()> alDesaparecer) override {
        manejadores.push_back(manejador);
        if (incrustacion == Incrustacion::Hecha) desaparecer = std::move(alDesaparecer);
        return incrustacion;
    }
    void habilitarEjecucion(bool habilitada) override { ejecucionHabilitada = habilitada; }
    void ocupado(bool si) override { ocupaciones.push_back(si); }
    void cerrar() override {
        ++cierres;
        if (eventos) eventos->FormClose();
    }
    void elegirPlantilla(ModeloPlantillas& modelo) override {
        ++dialogosDePlantilla;
        modelo.FormActivate();
        if (alElegirPlantilla) alElegirPlantilla(modelo);
        else modelo.BitBtnContinuarClick();
    }
};

// The session as a view sees it: every event, by name.
class EventosGrabados : public EventosPrincipal {
public:
    std::vector<std::string> recibidos;

    void FormShow() override { recibidos.push_back("FormShow"); }
    void BExportarClick() override { recibidos.push_back("BExportarClick"); }
    void BImportarClick() override { recibidos.push_back("BImportarClick"); }
    void Button1Click() override { recibidos.push_back("Button1Click"); }
    void alPulsarTecla(Tecla tecla, Control enfocado) override {
        static const char* const teclas[] = {"Intro", "Escape", "F1"};
        static const char* const controles[] = {"Ninguno", "BExportar", "BImportar", "BClose",
                                                "Button1"};
        recibidos.push_back(std::string(teclas[static_cast<int>(tecla)]) + " en " +
                            controles[static_cast<int>(enfocado)]);
    }
    void FormClose() override { recibidos.push_back("FormClose"); }
};

} // namespace tt::app::falsos
