// The program's own start with runs that find no file, so that the X11 test
// exercises the start-up, the embedding and the ending without the core.

#include "app/qt/program.hpp"
#include "fakes.hpp"

int main(int argc, char* argv[]) {
    tt::app::falsos::EjecutoresFalsos ejecutores;
    ejecutores.alImportar = [](const tt::importer::ParametrosImportacion&) {
        tt::importer::ResultadoImportacion resultado;
        resultado.desenlace = tt::Desenlace::NoExisteArchivo;
        return resultado;
    };
    ejecutores.alExportar = [](const std::filesystem::path&) {
        tt::exporter::ResultadoExportacion resultado;
        resultado.desenlace = tt::Desenlace::NoExisteArchivo;
        return resultado;
    };
    return tt::app::EjecutarPrograma(argc, argv, ejecutores);
}
