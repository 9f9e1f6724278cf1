// tt_persona: answers one window of TransTavoraVelmora as a person would, for
// scripts that drive the program under Wine (scripts/window-journey.sh).
//
//   tt_persona archivo RUTA       "Archivo XML": types RUTA and opens it
//   tt_persona plantilla [CODIGO] "Plantillas Horarias": types CODIGO, if
//                                 given, and presses Enter
//   tt_persona mensaje            prints the next message's text and accepts it
//
// Each waits for its window; exit code 1 when it never shows, 2 on bad usage.

#include "persona.hpp"
#include "platform/command_line.hpp"
#include "platform/win32/windows_api.hpp"

#include <cstdio>

namespace {

using namespace tt::testing;

int Uso() {
    std::fputs("Uso: tt_persona archivo RUTA | plantilla [CODIGO] | mensaje\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    tt::platform::UseUtf8Output();
    const auto argumentos = tt::platform::Utf8Arguments(argc, argv);
    if (argumentos.size() < 2) return Uso();
    const std::string& orden = argumentos[1];
    try {
        if (orden == "archivo" && argumentos.size() == 3) {
            persona::ElegirArchivo(persona::Esperada("Archivo XML"), argumentos[2]);
        } else if (orden == "plantilla" && argumentos.size() <= 3) {
            persona::Ventana dialogo = persona::Esperada("Plantillas Horarias");
            if (argumentos.size() == 3) persona::Teclear(dialogo, argumentos[2]);
            persona::PulsarTecla(dialogo, VK_RETURN);
            if (!persona::EsperarCierre(dialogo)) throw std::runtime_error("Plantillas Horarias stayed open");
        } else if (orden == "mensaje" && argumentos.size() == 2) {
            persona::Ventana caja = persona::Esperada("TransTavoraVelmora");
            std::printf("%s\n", persona::TextoDelMensaje(caja).c_str());
            persona::Aceptar(caja);
            persona::EsperarCierre(caja);
        } else {
            return Uso();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tt_persona: %s\n", error.what());
        return 1;
    }
    return 0;
}
