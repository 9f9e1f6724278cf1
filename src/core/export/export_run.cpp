#include "export/export_run.hpp"

#include "error.hpp"
#include "export/horarios_regulares.hpp"
#include "export/output_date.hpp"
#include "import/import_run.hpp"
#include "import/record_group.hpp"
#include "messages/phrases.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"
#include "platform/xml/stream_writer.hpp"
#include "platform/xml/xml_document.hpp"
#include "text/clipper.hpp"
#include "text/codepage.hpp"
#include "workdir/leftovers.hpp"
#include "workdir/carpeta_de_trabajo.hpp"

namespace tt::exporter {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

const std::string kNadaEscrito = std::string(" ") + mensajes::kNingunArchivoEscrito;

// Read-only, so that a read-only working folder works, and still locked
// against anyone writing the table while the run reads it.
dbf::Table Abrir(const fs::path& carpeta, const char* nombre) {
    return dbf::Table(platform::ResolveNoCase(carpeta, nombre), dbf::OpenMode::Shared);
}

// The eight working tables, opened in this order. Whatever stops the run
// closes them (members are destroyed even when a later one fails to open), so
// a following import can replace their files.
struct TablasExportacion {
    explicit TablasExportacion(const fs::path& carpeta)
        : soluc(Abrir(carpeta, "SOLUC.DBF")), grupos(Abrir(carpeta, "GRUPOST.DBF")),
          cursos(Abrir(carpeta, "CURSOST.DBF")), profesores(Abrir(carpeta, "PROFT.DBF")),
          aulas(Abrir(carpeta, "AULAT.DBF")), nomAsg(Abrir(carpeta, "ASIGNOMT.DBF")),
          tramos(Abrir(carpeta, "DIASHORAST.DBF")), asig(Abrir(carpeta, "ASIGT.DBF")) {}

    void cerrar() {
        for (dbf::Table* tabla : {&soluc, &grupos, &cursos, &profesores, &aulas, &nomAsg, &tramos, &asig})
            tabla->close();
    }

    dbf::Table soluc;      // wwTableSoluc
    dbf::Table grupos;     // wwTableGrupos
    dbf::Table cursos;     // wwTableCursos: opened and closed with the others, not read
    dbf::Table profesores; // wwTableProfesor
    dbf::Table aulas;      // wwTableAulas: opened and closed with the others, not read
    dbf::Table nomAsg;     // wwTableNomAsg
    dbf::Table tramos;     // wwTableTramos
    dbf::Table asig;       // wwTableAsig
};

// Only the first group of BLOQUE_DATOS is read (for the academic year): the
// records of the others are dropped as the file is read.
bool EnElPrimerGrupo(const xml::Node& registro) {
    for (xml::Node antes = registro.parent().previousSibling(); antes; antes = antes.previousSibling())
        if (antes.isElement()) return false;
    return true;
}

// The chosen file, refused before anything is opened when it cannot be the
// document the import read.
xml::Document CargarDocumento(const fs::path& archivo) {
    xml::Document documento;
    const xml::LoadResult carga = documento.load(archivo, importer::RutaDeRegistro(), EnElPrimerGrupo);
    const std::string nombre = "El archivo " + DisplayPath(archivo);
    if (!carga.ok) {
        // The reason names the file and the line already.
        std::string mensaje = carga.message;
        if (!mensaje.empty() && mensaje.back() != '.') mensaje += '.';
        throw Error(mensaje + kNadaEscrito);
    }
    const xml::Node bloque = documento.selectSingleNode("/SERVICIO/BLOQUE_DATOS");
    if (!bloque)
        throw Error(nombre + " no es una exportación de Velmora: falta SERVICIO/BLOQUE_DATOS." +
                    kNadaEscrito);
    if (!bloque.firstChild())
        throw Error(nombre + " no es una exportación de Velmora: SERVICIO/BLOQUE_DATOS está vacío." +
                    kNadaEscrito);
    return documento;
}

// The text below the first child of BLOQUE_DATOS, cut to five characters.
std::string CodigoAnnoAcademico(const xml::Document& documento) {
    const xml::Node primero = documento.selectSingleNode("/SERVICIO/BLOQUE_DATOS").firstChild();
    return text::Left(text::Narrow(primero.text()), 5);
}

// The first row of PERIODOS; both empty when it has none.
Periodo LeerPeriodo(const fs::path& archivo) {
    dbf::Table periodos(archivo, dbf::OpenMode::Shared);
    return Periodo{periodos.asText("FECINI"), periodos.asText("FECFIN")};
}

// The new root, SERVICIO / BLOQUE_DATOS, holding the academic year and the
// timetables; the writer keeps what lay outside the old one.
void EscribirSalida(xml::ElementWriter& salida, const std::string& anno, const Instante& instante,
                    TablasExportacion& tablas, const Periodo& periodo, ResumenExportacion& resumen) {
    salida.startElement("SERVICIO");
    salida.attribute("modulo", "HORARIOS");
    salida.attribute("tipo", "I");
    salida.attribute("autor", "HORARIOS");
    salida.attribute("fecha", TextoFecha(instante));
    salida.startElement("BLOQUE_DATOS");

    salida.startElement("grupo_datos");
    salida.attribute("seq", "ANNO_ACADEMICO");
    EscribirDato(salida, "C_ANNO", text::Widen(anno));
    salida.endElement();

    salida.startElement("grupo_datos");
    salida.attribute("seq", "HORARIOS_REGULARES");
    salida.attribute("registros", std::to_string(tablas.profesores.recordCount()));
    TransformarHorariosRegulares(salida,
                                 TablasHorario{tablas.profesores, tablas.soluc, tablas.asig, tablas.nomAsg,
                                               tablas.tramos, tablas.grupos},
                                 periodo, resumen);
    salida.endElement();

    salida.endElement();
    salida.endElement();
}

} // namespace

std::unique_ptr<xml::ElementWriter> EscritorDirecto(xml::Document& cargado, const fs::path& salida) {
    return std::make_unique<xml::StreamWriter>(cargado, salida);
}

fs::path NombreSalida(const fs::path& archivoXml) {
    fs::path nombre(u8"ResultadoTavora");
    nombre += archivoXml.filename();
    return archivoXml.parent_path() / nombre;
}

ResultadoExportacion EjecutarExportacion(const ParametrosExportacion& p) {
    ResultadoExportacion resultado;
    const auto parar = [&](Desenlace desenlace, Parada parada) {
        resultado.desenlace = desenlace;
        resultado.parada = std::move(parada);
        return resultado;
    };
    std::error_code ec;
    if (p.archivoXml.empty() || !fs::is_regular_file(p.archivoXml, ec))
        return parar(Desenlace::NoExisteArchivo, importer::ParadaSinArchivo(p.archivoXml));
    xml::Document documento = CargarDocumento(p.archivoXml);
    const std::string anno = CodigoAnnoAcademico(documento);

    if (!fs::is_directory(p.carpetaTrabajo, ec))
        return parar(Desenlace::FaltaCarpetaTrabajo, Parada{p.carpetaTrabajo, Hallazgo::Nada, {}});
    // An import publishing its tables meanwhile would mix two schools.
    workdir::CarpetaDeTrabajo carpeta(p.carpetaTrabajo);
    try {
        carpeta.anotar(workdir::QuitarTemporalesDeSalida(NombreSalida(p.archivoXml)));
        const Instante instante = p.reloj();
        if (auto aviso = AvisoDelReloj(instante)) carpeta.anotar({std::move(*aviso)});
        resultado.avisosCarpeta = carpeta.avisos();
        if (!platform::FindNoCase(p.carpetaTrabajo, "SOLUC.DBF"))
            return parar(Desenlace::FaltaSoluc, Parada{p.carpetaTrabajo, Hallazgo::Nada, {}});
        TablasExportacion tablas(p.carpetaTrabajo);

        const auto periodos = platform::FindNoCase(p.carpetaTrabajo, "PERIODOS.DBF");
        if (!periodos) return parar(Desenlace::FaltaPeriodos, Parada{p.carpetaTrabajo, Hallazgo::Nada, {}});
        const Periodo periodo = LeerPeriodo(*periodos);

        resultado.resumen.archivoSalida = NombreSalida(p.archivoXml);
        const std::unique_ptr<xml::ElementWriter> salida = p.escritor(documento, resultado.resumen.archivoSalida);
        EscribirSalida(*salida, anno, instante, tablas, periodo, resultado.resumen);
        tablas.cerrar();
        salida->commit();
        return resultado;
    } catch (const Error& error) {
        throw Error(carpeta.conAvisos(error.what()));
    }
}

} // namespace tt::exporter
