#pragma once

#include <ostream>

#include "folder_notices.hpp"
#include "messages/messages.hpp"

namespace tt::cli {

// The end every run shares: the folder's notices on stderr; a stop there
// too, with where the run looked, and 1; a finished run's summary on stdout,
// and 0.
template <class Resumen>
int TerminarProceso(const Resultado<Resumen>& resultado, std::ostream& salida, std::ostream& errores) {
    EscribirAvisosCarpeta(resultado.avisosCarpeta, errores);
    if (!resultado.finalizado()) {
        errores << mensajes::TextoParada(resultado, mensajes::QuienPregunta::LineaDeOrdenes) << "\n";
        return 1;
    }
    salida << mensajes::Salida(resultado);
    return 0;
}

} // namespace tt::cli
