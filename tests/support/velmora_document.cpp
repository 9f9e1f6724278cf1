/*
 * Builds Velmora export documents for tests as text. DocumentoVelmora writes SERVICIO and
 * BLOQUE_DATOS, with an outer grupo_datos carrying seq for each group, an inner grupo_datos for
 * each record and a dato for each field. It then prepends a declaration and, for Latin-1, narrows
 * the bytes. CargarDocumentoVelmora writes that text to a file and loads it back the way a run
 * loads it.
 */
#include "support/velmora_document.hpp"

#include "support/temp_dir.hpp"
#include "text/codepage.hpp"

#include <stdexcept>

namespace tt::testing {

namespace {

std::string Escapado(const std::string& texto) {
    std::string resultado;
    for (char c : texto) {
        // Only &, < and > are replaced; dato values only ever go into element content.
        switch (c) {
        case '&': resultado += "&amp;"; break;
        case '<': resultado += "&lt;"; break;
        case '>': resultado += "&gt;"; break;
        default: resultado += c;
        }
    }
    return resultado;
}

// A parser drops text made only of blanks unless told to keep it; a test that
// writes such a field means the blanks to reach the converter.
std::string AperturaDato(const std::string& texto) {
    // An empty field gives a plain <dato></dato>. Only a non-empty text made solely of spaces,
    // tabs, CR or LF, such as " ", gets xml:space="preserve".
    const bool soloBlancos =
        !texto.empty() && texto.find_first_not_of(" \t\r\n") == std::string::npos;
    return soloBlancos ? "<dato xml:space=\"preserve\">" : "<dato>";
}

} // namespace

std::string DocumentoVelmora(const std::vector<GrupoXml>& grupos, Codificacion codificacion) {
    std::string xml = "<SERVICIO modulo=\"EXPORTACION\">\n <BLOQUE_DATOS>\n";
    for (const auto& grupo : grupos) {
        xml += "  <grupo_datos seq=\"" + grupo.seq + "\">\n";
        for (const auto& registro : grupo.registros) {
            xml += "   <grupo_datos>";
            for (const auto& dato : registro) xml += AperturaDato(dato) + Escapado(dato) + "</dato>";
            xml += "</grupo_datos>\n";
        }
        xml += "  </grupo_datos>\n";
    }
    xml += " </BLOQUE_DATOS>\n</SERVICIO>\n";
    if (codificacion == Codificacion::Utf8)
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml;
    // Windows-1252 agrees with ISO-8859-1 on every letter the tests use.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + text::Narrow(xml);
}

importer::DocumentoDeEntrada CargarDocumentoVelmora(const std::filesystem::path& archivo, const std::vector<GrupoXml>& grupos,
                                             Codificacion codificacion) {
    WriteFile(archivo, DocumentoVelmora(grupos, codificacion));
    importer::DocumentoDeEntrada documento;
    const auto carga = documento.cargar(archivo);
    if (!carga.ok) throw std::runtime_error("test document does not load: " + carga.message);
    return documento;
}

} // namespace tt::testing
