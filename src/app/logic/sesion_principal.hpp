#pragma once

// The main window's behaviour, whatever toolkit draws it: the run modes, the
// two runs as the window drives them, the result flag reported to Horavant,
// help, and the template question. The view only draws and forwards.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/logic/ejecutores.hpp"
#include "app/logic/vista_principal.hpp"
#include "desenlace.hpp"
#include "import/template_choice.hpp"

namespace tt::app {

// ModoComando: Comando when started with two arguments (Horavant's action word
// and window handle) and the handle could be read.
enum class ModoEjecucion { Interactivo, Comando };

// ResultadoProceso, the value Horavant.ini receives in command-line mode.
enum class ResultadoProceso { Nada = 0, Finalizado = 1, SinArchivo = -1 };

class SesionPrincipal : public EventosPrincipal, private importer::SelectorPlantilla {
public:
    // Creating the session is FormCreate: in command-line mode the view is
    // embedded into Horavant's window at once. `argumentos`: the command line
    // without the program's name (UTF-8). `carpetaAplicacion`: where
    // NIVELEX.DBF, Horavant.ini and VELMORA.chm live. Both references must
    // outlive the session.
    SesionPrincipal(std::vector<std::string> argumentos, std::filesystem::path carpetaAplicacion,
                    VistaPrincipal& vista, Ejecutores& ejecutores);
    SesionPrincipal(const SesionPrincipal&) = delete;
    SesionPrincipal& operator=(const SesionPrincipal&) = delete;

    ModoEjecucion modoComando() const { return modoComando_; }
    ResultadoProceso resultadoProceso() const { return resultadoProceso_; }
    const std::filesystem::path& archivoXml() const { return archivoXml_; }

    // In command-line mode the first showing starts the named run.
    void FormShow() override;
    void BExportarClick() override;
    void BImportarClick() override;
    void Button1Click() override;
    void alPulsarTecla(Tecla tecla, Control enfocado) override;
    // In command-line mode writes the flag to Horavant.ini, once.
    void FormClose() override;

private:
    // How a run ended, whichever direction it went, and its message.
    struct FinDeProceso {
        Desenlace desenlace = Desenlace::Finalizado;
        std::string mensaje;
    };

    void FormCreate();
    void alDesaparecerAnfitrion();
    void mostrarAyuda(PaginaAyuda pagina);
    void elegirArchivo();
    void ejecutar(const std::function<FinDeProceso()>& proceso);
    // The import's template question, answered with "Plantillas Horarias".
    std::string elegir(const importer::OpcionesPlantilla& opciones) override;

    std::vector<std::string> argumentos_;
    std::filesystem::path carpetaAplicacion_;
    VistaPrincipal& vista_;
    Ejecutores& ejecutores_;

    std::filesystem::path archivoXml_; // ArchivoXML
    ModoEjecucion modoComando_ = ModoEjecucion::Interactivo;
    ResultadoProceso resultadoProceso_ = ResultadoProceso::Nada;
    bool ejecucionHabilitada_ = true;
    bool mostrada_ = false;
    bool cerrada_ = false;
};

} // namespace tt::app
