#include "app/logic/sesion_principal.hpp"

#include "app/logic/handle_text.hpp"
#include "app/logic/horavant_ini.hpp"
#include "app/logic/modelo_plantillas.hpp"
#include "error.hpp"
#include "messages/messages.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "text/clipper.hpp"

namespace tt::app {

namespace {

constexpr const char* kArchivoAyuda = "VELMORA.chm";
constexpr const char* kCarpetaAyudaHtml = "ayuda";

// The page of the HTML copy of the help that stands for `pagina`: the
// contents, or the window's page (the help context's topic). Empty when the
// copy is not there or cannot be read; the caller then says the .chm could
// not be shown.
std::optional<std::filesystem::path> PaginaHtmlDeAyuda(const std::filesystem::path& carpetaAplicacion,
                                                       PaginaAyuda pagina) {
    try {
        const auto carpeta = platform::FindNoCase(carpetaAplicacion, kCarpetaAyudaHtml);
        if (!carpeta) return std::nullopt;
        return platform::FindNoCase(*carpeta, pagina == PaginaAyuda::Contenido ? "index.html" : "ventana.html");
    } catch (const Error&) {
        return std::nullopt;
    }
}
constexpr const char* kSigueIndependiente = "; el programa sigue como ventana independiente.";

// The busy pointer while a run works, back to normal however it ends.
class Ocupado {
public:
    explicit Ocupado(VistaPrincipal& vista) : vista_(vista) { vista_.ocupado(true); }
    ~Ocupado() { vista_.ocupado(false); }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;

private:
    VistaPrincipal& vista_;
};

} // namespace

SesionPrincipal::SesionPrincipal(std::vector<std::string> argumentos,
                                 std::filesystem::path carpetaAplicacion, VistaPrincipal& vista,
                                 Ejecutores& ejecutores)
    : argumentos_(std::move(argumentos)), carpetaAplicacion_(std::move(carpetaAplicacion)),
      vista_(vista), ejecutores_(ejecutores) {
    FormCreate();
}

void SesionPrincipal::FormCreate() {
    resultadoProceso_ = ResultadoProceso::Nada;
    if (argumentos_.size() != 2) return;

    const std::string& digitos = argumentos_[1];
    const auto manejador = LeerManejador(digitos);
    if (!manejador) {
        vista_.mensaje(MensajeManejadorInvalido(digitos));
        return;
    }
    // Horavant waits for the result whether or not its window could take ours,
    // so command-line mode holds either way.
    switch (vista_.incrustar(*manejador, [this] { alDesaparecerAnfitrion(); })) {
    case Incrustacion::Hecha:
        break;
    case Incrustacion::NoExisteVentana:
        vista_.mensaje("No existe la ventana de Horavant indicada (" + EscribirManejador(*manejador) +
                       ")" + kSigueIndependiente);
        break;
    case Incrustacion::NoAdmitida:
        vista_.mensaje("Este sistema gráfico no permite mostrar el programa dentro de la "
                       "ventana de Horavant" +
                       std::string(kSigueIndependiente));
        break;
    }
    modoComando_ = ModoEjecucion::Comando;
}

void SesionPrincipal::FormShow() {
    if (mostrada_) return;
    mostrada_ = true;
    if (argumentos_.size() != 2) return;
    // Only A to Z change, as in the comparison Horavant's command words were made for.
    const std::string& accion = argumentos_[0];
    if (text::EqualNoCaseAscii(accion, "importar")) BImportarClick();
    if (text::EqualNoCaseAscii(accion, "exportar")) BExportarClick();
}

void SesionPrincipal::BExportarClick() {
    if (!ejecucionHabilitada_) return;
    elegirArchivo();
    ejecutar([this] {
        importer::ParametrosImportacion parametros;
        parametros.archivoXml = archivoXml_;
        parametros.carpetaTrabajo = platform::DefaultWorkDir();
        parametros.carpetaAplicacion = carpetaAplicacion_;
        parametros.selector = this;
        const auto resultado = ejecutores_.importar(parametros);
        return FinDeProceso{resultado.desenlace, mensajes::MensajeVentana(resultado)};
    });
}

void SesionPrincipal::BImportarClick() {
    if (!ejecucionHabilitada_) return;
    elegirArchivo();
    ejecutar([this] {
        const auto resultado = ejecutores_.exportar(archivoXml_, platform::DefaultWorkDir());
        return FinDeProceso{resultado.desenlace, mensajes::MensajeVentana(resultado)};
    });
}

// A cancelled dialog keeps the file chosen earlier in this window, by either run.
void SesionPrincipal::elegirArchivo() {
    auto elegido = vista_.elegirArchivoXml(archivoXml_);
    if (!elegido.empty()) archivoXml_ = std::move(elegido);
}

void SesionPrincipal::ejecutar(const std::function<FinDeProceso()>& proceso) {
    // Horavant's window went away while the file dialog was open.
    if (cerrada_) return;
    FinDeProceso final;
    try {
        const Ocupado ocupado(vista_);
        final = proceso();
    } catch (const std::exception& error) {
        vista_.mensaje(error.what());
        return;
    } catch (...) {
        vista_.mensaje("Error inesperado: el proceso se ha detenido.");
        return;
    }

    const bool enComando = modoComando_ == ModoEjecucion::Comando;
    switch (final.desenlace) {
    case Desenlace::Finalizado:
        resultadoProceso_ = ResultadoProceso::Finalizado;
        vista_.mensaje(final.mensaje);
        ejecucionHabilitada_ = false;
        vista_.habilitarEjecucion(false);
        if (enComando) vista_.cerrar();
        break;
    case Desenlace::NoExisteArchivo:
        vista_.mensaje(final.mensaje);
        if (enComando) {
            resultadoProceso_ = ResultadoProceso::SinArchivo;
            vista_.cerrar();
        }
        break;
    default: // Horavant hears only of a finished run and of a missing file
        vista_.mensaje(final.mensaje);
        break;
    }
}

std::string SesionPrincipal::elegir(const importer::OpcionesPlantilla& opciones) {
    ModeloPlantillas modelo(opciones, {[this](const std::string& texto) { vista_.mensaje(texto); },
                                       [this] { mostrarAyuda(PaginaAyuda::Contexto); }});
    vista_.elegirPlantilla(modelo);
    // Horavant's window went away while the dialog was open: the program is
    // ending, so no table may change.
    if (cerrada_)
        throw Error(std::string("La ventana del programa se ha cerrado; ") + mensajes::kImportacionDetenidaSinCambios);
    if (!modelo.plantillaOfrecida()) {
        const std::string& codigo = modelo.plantillaSeleccionada();
        const std::string falta =
            codigo.empty() ? std::string("No se ha elegido ninguna plantilla horaria")
                           : "La plantilla horaria '" + codigo + "' no está en el archivo";
        throw Error(falta + " (ofrece " + modelo.codigosOfrecidos() + "); " +
                    mensajes::kImportacionDetenidaSinCambios);
    }
    return modelo.plantillaSeleccionada();
}

void SesionPrincipal::Button1Click() { mostrarAyuda(PaginaAyuda::Contenido); }

void SesionPrincipal::mostrarAyuda(PaginaAyuda pagina) {
    std::optional<std::filesystem::path> ayuda;
    try {
        ayuda = platform::FindNoCase(carpetaAplicacion_, kArchivoAyuda);
    } catch (const Error& error) { // a folder that cannot be read
        vista_.mensaje(error.what());
        return;
    }
    if (!ayuda) {
        vista_.mensaje(std::string("No se encuentra el archivo de ayuda ") + kArchivoAyuda +
                       " en la carpeta " + platform::DisplayPath(carpetaAplicacion_) + ".");
        return;
    }
    if (vista_.abrirConVisor(*ayuda, pagina)) return;
    // Linux desktops rarely have a .chm viewer: the same pages ship beside
    // the program as HTML, for the browser.
    const auto html = PaginaHtmlDeAyuda(carpetaAplicacion_, pagina);
    if (html && vista_.abrirPagina(*html)) return;
    const std::string sinVisor = "No se puede mostrar la ayuda: no hay ningún programa instalado para ver archivos .chm (" +
                                 platform::DisplayPath(*ayuda) + ")";
    if (html)
        vista_.mensaje(sinVisor + " ni ningún navegador que abra sus páginas (" + platform::DisplayPath(*html) +
                       "). Instale un navegador web, o abra esas páginas en otro equipo.");
    else
        vista_.mensaje(sinVisor + ", y no está su copia en HTML (carpeta " + kCarpetaAyudaHtml +
                       " junto al programa). Reinstale el programa.");
}

void SesionPrincipal::alPulsarTecla(Tecla tecla, Control enfocado) {
    switch (tecla) {
    case Tecla::F1:
        mostrarAyuda(PaginaAyuda::Contexto);
        break;
    case Tecla::Intro:
        // Buttons of the OK kind take Enter when they have the focus.
        if (enfocado == Control::BExportar) BExportarClick();
        if (enfocado == Control::BImportar) BImportarClick();
        break;
    case Tecla::Escape:
        break;
    }
}

void SesionPrincipal::alDesaparecerAnfitrion() {
    if (!cerrada_) vista_.cerrar();
}

void SesionPrincipal::FormClose() {
    if (cerrada_) return;
    cerrada_ = true;
    if (modoComando_ != ModoEjecucion::Comando) return;
    // The window closes whatever happens here: the failure is said, and the
    // program ends as it would have.
    try {
        EscribirResultadoProceso(carpetaAplicacion_, static_cast<int>(resultadoProceso_));
    } catch (const Error& error) {
        vista_.mensaje(error.what());
    } catch (...) {
        vista_.mensaje(std::string("Error inesperado al escribir el resultado en ") + kArchivoIni +
                       ". Horavant no recibirá el resultado del proceso.");
    }
}

} // namespace tt::app
