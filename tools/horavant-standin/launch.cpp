/*
 * Runs the converter and collects its result through an ini file. The key it will write is first
 * deleted from the ini file in the program's folder. The program is then run inside a window of
 * this process. Afterwards the file is read again, and the absence of the key is an error.
 */
#include "launch.hpp"

#include "error.hpp"
#include "launch_host.hpp"
#include "platform/display_path.hpp"
#include "platform/paths.hpp"

// Only the narrow, case-insensitive CSimpleIniA is used: no converter needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <optional>

namespace tt::standin {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSeccion = "Transformadores";
constexpr const char* kClave = "Transformado";

fs::path ArchivoIni(const fs::path& programa) {
    return platform::ResolveNoCase(fs::absolute(programa).parent_path(), "Horavant.ini");
}

// With no file there is nothing stale to clear. The file is rewritten only when the key was
// actually there to delete.
void OlvidarResultadoAnterior(const fs::path& ini) {
    if (!fs::exists(ini)) return;
    CSimpleIniA archivo;
    if (archivo.LoadFile(ini.c_str()) < 0)
        throw Error("No se puede leer " + platform::DisplayPath(ini));
    if (!archivo.Delete(kSeccion, kClave)) return;
    if (archivo.SaveFile(ini.c_str()) < 0)
        throw Error("No se puede escribir " + platform::DisplayPath(ini));
}

std::optional<std::string> ValorTransformado(const fs::path& ini) {
    if (!fs::exists(ini)) return std::nullopt;
    CSimpleIniA archivo;
    if (archivo.LoadFile(ini.c_str()) < 0)
        throw Error("No se puede leer " + platform::DisplayPath(ini));
    // The nullptr default tells a missing key apart from a present but empty one, and an empty
    // value is still a result.
    const char* valor = archivo.GetValue(kSeccion, kClave, nullptr);
    if (valor == nullptr) return std::nullopt;
    return valor;
}

} // namespace

ResultadoLanzamiento Lanzar(const std::string& accion, const fs::path& programa) {
    OlvidarResultadoAnterior(ArchivoIni(programa));

    ResultadoLanzamiento resultado;
    resultado.aviso = EjecutarEnVentanaPropia(programa, accion);
    const fs::path ini = ArchivoIni(programa); // again: the program may have created it
    const auto valor = ValorTransformado(ini);
    // The exit report is added to the message because a crash or a non-zero exit code usually
    // explains why no value was left.
    if (!valor)
        throw Error("TransTavoraVelmora no dejó resultado en [Transformadores] Transformado de " +
                    platform::DisplayPath(ini) + (resultado.aviso.empty() ? "" : " (" + resultado.aviso + ")"));
    resultado.transformado = *valor;
    return resultado;
}

} // namespace tt::standin
