// tt-bench: import and export time and peak memory on generated large
// schools, beside `xmllint --noout` on the same files.
//
//   tt-bench [--veces N] [--conservar]
//       generates the schools x1 and x10 and runs each import and export N
//       times (5 by default), each in a process of its own, and xmllint
//       --noout as many times on the file the import reads and on the one the
//       export writes; prints medians with their minimum and maximum, the
//       ratios to xmllint and the growth from x1 to x10
//       then the figure of the nodes outside the root (below)
//   tt-bench --fuera-de-la-raiz [--veces N] [--conservar]
//       exports a small school whose file has 2,000, 4,000, 8,000 and 16,000
//       comments after its root, and one of about 95 MB of them (the size
//       ceiling is 100 MB), N times each: the export copies what lies outside
//       the root, so its time must grow with their number, not faster
//   tt-bench --muchos-profesores [MB] [--conservar]
//       imports an export of about MB megabytes (40 by default) made of many
//       teachers; fails when the import's peak passes 8 times the file's size
//       plus 50 MB
//   tt-bench --importar XML DIR    one import, NIVELEX.DBF from beside this program
//   tt-bench --exportar XML DIR    one export (both used by the above)

#include "export/export_run.hpp"
#include "messages/messages.hpp"
#include "import/import_run.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "measured_process.hpp"
#include "school_generator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tt::bench::Ejecutar;
using tt::bench::Medida;

class SelectorFijo : public tt::importer::SelectorPlantilla {
public:
    std::string elegir(const tt::importer::OpcionesPlantilla&) override { return tt::bench::kPlantillaElegida; }
};

int Importar(const fs::path& xml, const fs::path& trabajo) {
    SelectorFijo selector;
    tt::importer::ParametrosImportacion parametros;
    parametros.archivoXml = xml;
    parametros.carpetaTrabajo = trabajo;
    parametros.carpetaAplicacion = tt::platform::ExecutableDir();
    parametros.selector = &selector;
    const auto resultado = tt::importer::EjecutarImportacion(parametros);
    if (resultado.desenlace != tt::Desenlace::Finalizado) {
        std::cerr << tt::mensajes::TextoParada(resultado, tt::mensajes::QuienPregunta::LineaDeOrdenes) << '\n';
        return 1;
    }
    std::printf("  importación, filas:");
    for (const auto& [tabla, filas] : resultado.resumen.filasPorTabla) std::printf(" %s %zu", tabla.c_str(), filas);
    std::printf("\n");
    for (const auto& [motivo, cuenta] : resultado.resumen.omitidos)
        std::printf("    omitidos: %zu %s\n", cuenta, motivo.c_str());
    return 0;
}

int Exportar(const fs::path& xml, const fs::path& trabajo) {
    tt::exporter::ParametrosExportacion parametros;
    parametros.archivoXml = xml;
    parametros.carpetaTrabajo = trabajo;
    parametros.reloj = [] { return tt::exporter::Instante{1767349230, true}; };
    const auto resultado = tt::exporter::EjecutarExportacion(parametros);
    if (resultado.desenlace != tt::Desenlace::Finalizado) {
        std::cerr << tt::mensajes::TextoParada(resultado, tt::mensajes::QuienPregunta::LineaDeOrdenes) << '\n';
        return 1;
    }
    const auto& r = resultado.resumen;
    std::printf("  exportación: %zu profesores, %zu sesiones escritas, %zu sin profesor\n", r.profesores,
                r.sesiones, r.sesionesSinProfesor);
    return 0;
}

double Megas(const fs::path& archivo) { return static_cast<double>(fs::file_size(archivo)) / (1024.0 * 1024.0); }

// The import must have written the rows the generated school calls for.
bool FilasComoEsperadas(const fs::path& trabajo, const char* tabla, std::size_t esperadas) {
    const std::size_t filas = tt::dbf::Table(trabajo / tabla, tt::dbf::OpenMode::Shared).recordCount();
    if (filas == esperadas) return true;
    std::fprintf(stderr, "%s tiene %zu filas; se esperaban %zu\n", tabla, filas, esperadas);
    return false;
}

// Median, minimum and maximum of a few runs.
struct Resumen {
    double mediana = 0;
    double minimo = 0;
    double maximo = 0;
};

Resumen Resumir(std::vector<double> valores) {
    std::sort(valores.begin(), valores.end());
    const std::size_t n = valores.size();
    const double mediana = n % 2 == 1 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
    return {mediana, valores.front(), valores.back()};
}

struct Serie {
    Resumen segundos;
    Resumen megas;
};

// `veces` runs of `orden`; the first one's output shows. Empty when the
// program cannot be started or fails.
std::optional<Serie> Repetir(const std::vector<std::string>& orden, int veces, bool mostrarPrimera) {
    std::vector<double> segundos, megas;
    for (int i = 0; i < veces; ++i) {
        const Medida medida = Ejecutar(orden, !(mostrarPrimera && i == 0));
        if (!medida.arrancado || medida.codigo != 0) return std::nullopt;
        segundos.push_back(medida.segundos);
        megas.push_back(medida.megasPico);
    }
    return Serie{Resumir(segundos), Resumir(megas)};
}

void Linea(const std::string& que, const Serie& serie) {
    std::printf("  %-34s %7.3f s (%.3f-%.3f)   %7.1f MB (%.1f-%.1f)\n", que.c_str(), serie.segundos.mediana,
                serie.segundos.minimo, serie.segundos.maximo, serie.megas.mediana, serie.megas.minimo,
                serie.megas.maximo);
}

// Ours beside xmllint's, and the ratios of the medians.
void Comparar(const std::string& nuestro, const Serie& serie, const std::string& archivo,
              const std::optional<Serie>& xmllint) {
    Linea(nuestro, serie);
    if (!xmllint) {
        std::printf("  xmllint --noout %-18s no se ha podido ejecutar\n", archivo.c_str());
        return;
    }
    Linea("xmllint --noout " + archivo, *xmllint);
    std::printf("  %-34s %7.2fx %26.2fx\n", "  proporción", serie.segundos.mediana / xmllint->segundos.mediana,
                serie.megas.mediana / xmllint->megas.mediana);
}

std::string Ruta(const fs::path& ruta) { return tt::platform::DisplayPath(ruta); }

std::string MegasTexto(const fs::path& archivo) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.1f MB", Megas(archivo));
    return texto;
}

fs::path CarpetaNueva(const std::string& prefijo) {
    std::random_device semilla;
    const fs::path raiz = fs::temp_directory_path() / (prefijo + std::to_string(semilla()));
    fs::create_directories(raiz);
    return raiz;
}

int Medir(const std::string& programa, int veces, bool conservar) {
    const fs::path raiz = CarpetaNueva("tt-bench-");
    const tt::bench::TamanoEscuela base;
    std::vector<double> importaciones, exportaciones; // medians, x1 then x10
    int fallos = 0;
    for (const std::size_t factor : {std::size_t{1}, std::size_t{10}}) {
        const tt::bench::TamanoEscuela tamano = base.veces(factor);
        const fs::path carpeta = raiz / ("escuela-x" + std::to_string(factor));
        const fs::path trabajo = carpeta / "trabajo";
        const fs::path xml = carpeta / "exportacion.xml";
        const fs::path salida = tt::exporter::NombreSalida(xml);
        fs::create_directories(trabajo);

        std::printf("Escuela x%zu: %zu profesores, %zu unidades, %zu materias, %zu tramos, %zu sesiones\n", factor,
                    tamano.profesores, tamano.unidades, tamano.materias, tamano.tramos, tamano.sesiones);
        tt::bench::EscribirExportacionVelmora(xml, tamano);
        const auto importacion = Repetir({programa, "--importar", Ruta(xml), Ruta(trabajo)}, veces, true);
        if (!importacion || !FilasComoEsperadas(trabajo, "ASIGT.DBF", tt::bench::FilasAsignaciones(tamano)) ||
            !FilasComoEsperadas(trabajo, "DIASHORAST.DBF", tt::bench::FilasDiasHoras(tamano))) {
            ++fallos;
            continue;
        }
        tt::bench::EscribirSolucion(trabajo, tamano);
        const auto exportacion = Repetir({programa, "--exportar", Ruta(xml), Ruta(trabajo)}, veces, true);
        if (!exportacion) {
            ++fallos;
            continue;
        }

        const std::string cabecera = "mediana de " + std::to_string(veces) + " (mín-máx)";
        std::printf("  %-34s %-28s %s\n", cabecera.c_str(), "tiempo", "pico");
        Comparar("importación (lee " + MegasTexto(xml) + ")", *importacion, "de su entrada",
                 Repetir({"xmllint", "--noout", Ruta(xml)}, veces, false));
        Comparar("exportación (escribe " + MegasTexto(salida) + ")", *exportacion, "de su salida",
                 Repetir({"xmllint", "--noout", Ruta(salida)}, veces, false));
        importaciones.push_back(importacion->segundos.mediana);
        exportaciones.push_back(exportacion->segundos.mediana);
    }
    if (importaciones.size() == 2)
        std::printf("De x1 a x10 (medianas): importación %.1fx el tiempo, exportación %.1fx\n",
                    importaciones[1] / importaciones[0], exportaciones[1] / exportaciones[0]);
    if (conservar)
        std::printf("Datos en %s\n", Ruta(raiz).c_str());
    else
        fs::remove_all(raiz);
    return fallos == 0 ? 0 : 1;
}

// The import's peak must stay under 8 times the file's size plus 50 MB.
int MedirMuchosProfesores(const std::string& programa, std::size_t megas, bool conservar) {
    const fs::path raiz = CarpetaNueva("tt-bench-profesores-");
    const fs::path xml = raiz / "exportacion.xml";
    const fs::path trabajo = raiz / "trabajo";
    fs::create_directories(trabajo);
    const tt::bench::TamanoEscuela tamano = tt::bench::MuchosProfesores(megas);
    tt::bench::EscribirExportacionVelmora(xml, tamano);
    const double tamanoArchivo = Megas(xml);

    const Medida medida = Ejecutar({programa, "--importar", Ruta(xml), Ruta(trabajo)}, true);
    const bool importada = medida.arrancado && medida.codigo == 0 &&
                           FilasComoEsperadas(trabajo, "PROFT.DBF", tamano.profesores);
    const double limite = 8 * tamanoArchivo + 50;
    if (importada)
        std::printf("Importación de %.1f MB con %zu profesores: %.2f s, pico %.1f MB; límite %.1f MB "
                    "(8 veces el archivo y 50 MB)\n",
                    tamanoArchivo, tamano.profesores, medida.segundos, medida.megasPico, limite);
    if (conservar)
        std::printf("Datos en %s\n", Ruta(raiz).c_str());
    else
        fs::remove_all(raiz);
    if (!importada) {
        std::fprintf(stderr, "La importación de %zu profesores ha fallado.\n", tamano.profesores);
        return 1;
    }
    if (medida.megasPico > limite) {
        std::fprintf(stderr, "El pico de memoria supera el límite.\n");
        return 1;
    }
    return 0;
}

// A school small enough that its export takes little beside what lies
// outside its root.
tt::bench::TamanoEscuela EscuelaPequena() {
    tt::bench::TamanoEscuela tamano;
    tamano.profesores = 20;
    tamano.unidades = 10;
    tamano.materias = 40;
    tamano.tramos = 12;
    tamano.sesiones = 200;
    tamano.dependencias = 10;
    return tamano;
}

// `base` with comments after its root, `comentarios` of them or, when that is
// 0, as many as bring the file to about `bytes`. Returns how many it wrote.
std::size_t ConComentarios(const fs::path& base, const fs::path& archivo, std::size_t comentarios,
                           std::uintmax_t bytes = 0) {
    fs::copy_file(base, archivo, fs::copy_options::overwrite_existing);
    std::ofstream salida(archivo, std::ios::binary | std::ios::app);
    const std::string relleno(60, '.');
    std::uintmax_t tamano = fs::file_size(base);
    std::size_t escritos = 0;
    char linea[128];
    while (comentarios > 0 ? escritos < comentarios : tamano < bytes) {
        const int largo = std::snprintf(linea, sizeof linea, "<!-- comentario %08zu %s -->\n", escritos,
                                        relleno.c_str());
        salida.write(linea, largo);
        tamano += static_cast<std::uintmax_t>(largo);
        ++escritos;
    }
    if (!salida.flush()) throw std::runtime_error("no se puede escribir " + Ruta(archivo));
    return escritos;
}

// "16.000": thousands apart, as a Spanish reader writes them.
std::string Miles(std::size_t numero) {
    const std::string cifras = std::to_string(numero);
    std::string texto;
    for (std::size_t i = 0; i < cifras.size(); ++i) {
        if (i > 0 && (cifras.size() - i) % 3 == 0) texto += '.';
        texto += cifras[i];
    }
    return texto;
}

// The export's time and peak against the number of nodes outside the root:
// each doubling of the comments should at most double the time.
int MedirFueraDeLaRaiz(const std::string& programa, int veces, bool conservar) {
    const fs::path raiz = CarpetaNueva("tt-bench-fuera-");
    const fs::path trabajo = raiz / "trabajo";
    const fs::path base = raiz / "escuela.xml";
    fs::create_directories(trabajo);
    const tt::bench::TamanoEscuela tamano = EscuelaPequena();
    tt::bench::EscribirExportacionVelmora(base, tamano);
    int fallos = 0;
    std::printf("Nodos fuera de la raíz: una escuela de %zu profesores y %zu sesiones con comentarios tras "
                "su raíz; exportación\n",
                tamano.profesores, tamano.sesiones);
    if (Ejecutar({programa, "--importar", Ruta(base), Ruta(trabajo)}, true).codigo != 0) {
        fs::remove_all(raiz);
        return 1;
    }
    tt::bench::EscribirSolucion(trabajo, tamano);

    struct Caso {
        std::size_t comentarios;
        std::uintmax_t bytes;
    };
    // The last one as near the 100 MB ceiling as leaves room for the layout.
    const Caso casos[] = {{2000, 0}, {4000, 0}, {8000, 0}, {16000, 0}, {0, 95ull * 1024 * 1024}};
    const std::string cabecera = "mediana de " + std::to_string(veces) + " (mín-máx)";
    std::printf("  %-34s %-28s %s\n", cabecera.c_str(), "tiempo", "pico");
    std::vector<std::pair<std::size_t, double>> medianas; // comments, seconds
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& caso = casos[i];
        const fs::path xml = raiz / ("comentarios-" + std::to_string(i + 1) + ".xml");
        const std::size_t comentarios = ConComentarios(base, xml, caso.comentarios, caso.bytes);
        const auto exportacion = Repetir({programa, "--exportar", Ruta(xml), Ruta(trabajo)}, veces, false);
        if (!exportacion) {
            std::fprintf(stderr, "La exportación de %s ha fallado.\n", Ruta(xml).c_str());
            ++fallos;
            continue;
        }
        Linea(Miles(comentarios) + " comentarios (" + MegasTexto(xml) + ")", *exportacion);
        medianas.emplace_back(comentarios, exportacion->segundos.mediana);
        if (!conservar) {
            fs::remove(xml);
            fs::remove(tt::exporter::NombreSalida(xml));
        }
    }
    for (std::size_t i = 1; i < medianas.size(); ++i)
        std::printf("  de %s a %s comentarios: %.1fx los nodos, %.2fx el tiempo\n",
                    Miles(medianas[i - 1].first).c_str(), Miles(medianas[i].first).c_str(),
                    static_cast<double>(medianas[i].first) / static_cast<double>(medianas[i - 1].first),
                    medianas[i].second / medianas[i - 1].second);
    if (conservar)
        std::printf("Datos en %s\n", Ruta(raiz).c_str());
    else
        fs::remove_all(raiz);
    return fallos == 0 ? 0 : 1;
}

// A whole number from 1 to `maximo`, or 0.
std::size_t Numero(const std::string& texto, std::size_t maximo) {
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string::npos || texto.size() > 6) return 0;
    const std::size_t numero = std::stoul(texto);
    return numero <= maximo ? numero : 0;
}

constexpr const char* kUso =
    "Uso: tt-bench [--veces N] [--conservar]\n"
    "     tt-bench --fuera-de-la-raiz [--veces N] [--conservar]\n"
    "     tt-bench --muchos-profesores [MB] [--conservar]\n"
    "     tt-bench --importar XML CARPETA | --exportar XML CARPETA\n";

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> argumentos(argv + 1, argv + argc);
        const std::string programa = Ruta(tt::platform::ExecutableDir() / fs::path(argv[0]).filename());
        if (argumentos.size() == 3 && argumentos[0] == "--importar") return Importar(argumentos[1], argumentos[2]);
        if (argumentos.size() == 3 && argumentos[0] == "--exportar") return Exportar(argumentos[1], argumentos[2]);
        int veces = 5;
        bool conservar = false;
        bool soloFueraDeLaRaiz = false;
        std::optional<std::size_t> megasProfesores;
        for (std::size_t i = 0; i < argumentos.size(); ++i) {
            const bool conNumero = i + 1 < argumentos.size() && Numero(argumentos[i + 1], 2000) != 0;
            if (argumentos[i] == "--conservar") {
                conservar = true;
            } else if (argumentos[i] == "--veces" && conNumero && Numero(argumentos[i + 1], 100) != 0) {
                veces = static_cast<int>(Numero(argumentos[++i], 100));
            } else if (argumentos[i] == "--fuera-de-la-raiz") {
                soloFueraDeLaRaiz = true;
            } else if (argumentos[i] == "--muchos-profesores") {
                megasProfesores = conNumero ? Numero(argumentos[++i], 2000) : 40;
            } else {
                std::cerr << kUso;
                return 2;
            }
        }
        if (megasProfesores) return MedirMuchosProfesores(programa, *megasProfesores, conservar);
        if (soloFueraDeLaRaiz) return MedirFueraDeLaRaiz(programa, veces, conservar);
        const int escuelas = Medir(programa, veces, conservar);
        return MedirFueraDeLaRaiz(programa, veces, conservar) == 0 ? escuelas : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
