#include "xml_errors.hpp"

#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

namespace tt::xml::detail {

namespace {

std::string Name(const char* text) { return text != nullptr ? text : ""; }

std::string WithoutNewline(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

bool Says(ErrorInfo error, const char* words) { return Name(error->message).find(words) != std::string::npos; }

// libxml2 reads at most XML_MAX_TEXT_LENGTH bytes of one text, comment,
// value, CDATA section or instruction, and reports a longer one under the
// code of one left open (of memory running out, for a text): only its own
// words tell them apart. What went over the limit, or nullptr.
//
// The limit stays: the library's huge-document option would lift it, but
// with it the limit on how deep elements nest, which keeps a hostile file
// from exhausting the stack of every walk of the tree; and no school's
// export has a single value of megabytes.
const char* OverTheNodeLimit(ErrorInfo error) {
    switch (error->code) {
    case XML_ERR_NO_MEMORY: return Says(error, "huge text node") ? "un texto" : nullptr;
    case XML_ERR_COMMENT_NOT_FINISHED: return Says(error, "too big") ? "un comentario" : nullptr;
    case XML_ERR_ATTRIBUTE_NOT_FINISHED: return Says(error, "too long") ? "el valor de un atributo" : nullptr;
    case XML_ERR_CDATA_NOT_FINISHED: return Says(error, "too big") ? "una sección CDATA" : nullptr;
    case XML_ERR_PI_NOT_FINISHED: return Says(error, "too big") ? "una instrucción de proceso ('<?...?>')" : nullptr;
    default: return nullptr;
    }
}

} // namespace

std::string SpanishReason(ErrorInfo error) {
    const std::string first = Name(error->str1);
    const std::string second = Name(error->str2);
    if (const char* what = OverTheNodeLimit(error))
        return std::string(what) + " ocupa más de " + std::to_string(XML_MAX_TEXT_LENGTH / 1000000) +
               " MB, más de lo que se lee de un solo dato (una exportación de Velmora no trae ninguno tan largo)";
    if (error->code == XML_ERR_INTERNAL_ERROR && Says(error, "Excessive depth"))
        return "hay elementos anidados a más de " + std::to_string(xmlParserMaxDepth) +
               " niveles, más de los que se leen (una exportación de Velmora tiene muy pocos)";
    switch (error->code) {
    case XML_ERR_DOCUMENT_START:
    case XML_ERR_DOCUMENT_EMPTY:
        return "no empieza por una etiqueta ('<'): no es un documento XML";
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT:
        return "hay contenido después del cierre del elemento principal";
    case XML_ERR_NOT_WELL_BALANCED:
        return "las etiquetas no se cierran en el orden en que se abren";
    case XML_ERR_TAG_NAME_MISMATCH:
        return "la etiqueta de cierre </" + second + "> no corresponde a <" + first + "> (línea " +
               std::to_string(error->int1) + ")";
    case XML_ERR_TAG_NOT_FINISHED:
        return "el archivo termina sin cerrar <" + first + "> (línea " + std::to_string(error->int1) +
               "); puede estar incompleto";
    case XML_ERR_GT_REQUIRED:
        return "falta '>' al final de una etiqueta";
    case XML_ERR_LTSLASH_REQUIRED:
        return "falta la etiqueta de cierre '</'";
    case XML_ERR_NAME_REQUIRED:
        return "falta un nombre de etiqueta o de entidad (un '<' o un '&' sueltos deben escribirse &lt; y &amp;)";
    case XML_ERR_NAME_TOO_LONG:
        return "un nombre es demasiado largo";
    case XML_ERR_SPACE_REQUIRED:
        return "falta un espacio entre dos partes de una etiqueta";
    case XML_ERR_EQUAL_REQUIRED:
        return "falta '=' tras el nombre de un atributo";
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
        return "el valor de un atributo no empieza por comillas";
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
        return "el valor de un atributo no cierra sus comillas";
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        return "el atributo " + first + " no tiene valor";
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return "el atributo " + first + " aparece dos veces en la misma etiqueta";
    case XML_ERR_LT_IN_ATTRIBUTE:
        return "el valor de un atributo contiene '<' (debe escribirse &lt;)";
    case XML_ERR_LITERAL_NOT_STARTED:
    case XML_ERR_LITERAL_NOT_FINISHED:
        return "un texto entre comillas no abre o no cierra sus comillas";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return "falta ';' tras el nombre de una entidad (un '&' suelto debe escribirse &amp;)";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return "la entidad &" + first + "; no está declarada";
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
        return "una referencia a carácter (&#...;) no es válida";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
        return "hay un carácter que XML no admite, o el archivo no está en la "
               "codificación que declara";
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
        return "la codificación que declara" + (first.empty() ? std::string() : " (" + first + ")") +
               " no está admitida";
    case XML_ERR_ENCODING_NAME:
        return "el nombre de la codificación no es válido";
    case XML_ERR_COMMENT_NOT_FINISHED:
        return "un comentario no se cierra ('-->')";
    case XML_ERR_HYPHEN_IN_COMMENT:
        return "un comentario contiene '--'";
    case XML_ERR_CDATA_NOT_FINISHED:
        return "una sección CDATA no se cierra (']]>')";
    case XML_ERR_MISPLACED_CDATA_END:
        return "hay ']]>' fuera de una sección CDATA";
    case XML_ERR_PI_NOT_STARTED:
    case XML_ERR_PI_NOT_FINISHED:
        return "una instrucción de proceso ('<?...?>') está mal escrita o no se cierra";
    case XML_ERR_RESERVED_XML_NAME:
        return "la declaración '<?xml' solo puede ir al principio del archivo";
    case XML_ERR_XMLDECL_NOT_STARTED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
    case XML_ERR_VERSION_MISSING:
    case XML_ERR_STANDALONE_VALUE:
        return "la declaración '<?xml ...?>' está mal escrita";
    case XML_ERR_DOCTYPE_NOT_FINISHED:
    case XML_ERR_EXT_SUBSET_NOT_FINISHED:
    case XML_ERR_URI_REQUIRED:
    case XML_ERR_PUBID_REQUIRED:
    case XML_ERR_VALUE_REQUIRED:
        return "la declaración DOCTYPE está mal escrita";
    case XML_ERR_NO_MEMORY:
        return "no hay memoria suficiente";
    default:
        return "no cumple las reglas de XML (" + WithoutNewline(Name(error->message)) + ")";
    }
}

} // namespace tt::xml::detail
