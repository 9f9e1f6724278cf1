#pragma once

// The phrases that more than one run, or both shells, say: each written
// once, in plain UTF-8, so that a message a user reports is found with one
// grep. A phrase that ends a sentence is kept as a sentence; EnMinuscula
// gives it for the end of a clause ("...; no se ha cambiado ninguna tabla.").

#include <string>
#include <string_view>

namespace tt::mensajes {

// A run that did its work; the first line of every summary.
inline constexpr const char* kProcesoFinalizado = "Proceso finalizado";
// The early stops, as the window shows them.
inline constexpr const char* kNoExisteArchivo = "No existe archivo";
inline constexpr const char* kNivelexNoEncontrado =
    "ATENCIÓN - NIVELEX.DBF No encontrado - Reinstale TRANSTAVORAVELMORA";
inline constexpr const char* kPeriodosNoEncontrado =
    "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de VELMORA.";

// What a stop of an import or a restore leaves: the working tables as they were.
inline constexpr const char* kNingunaTablaCambiada = "No se ha cambiado ninguna tabla.";
// What a stop of the export leaves: no output.
inline constexpr const char* kNingunArchivoEscrito = "No se ha escrito ningún archivo.";
// The window's template question left without an answer.
inline constexpr const char* kImportacionDetenidaSinCambios = "la importación se detiene sin cambiar ninguna tabla.";

// `frase` with its first letter in lower case (the phrases start with an
// ASCII capital), to follow a semicolon.
inline std::string EnMinuscula(std::string_view frase) {
    std::string texto(frase);
    if (!texto.empty() && texto[0] >= 'A' && texto[0] <= 'Z') texto[0] = static_cast<char>(texto[0] - 'A' + 'a');
    return texto;
}

} // namespace tt::mensajes
