#include "import/registro_codigos.hpp"

#include "error.hpp"
#include "text/clipper.hpp"
#include "text/codepage.hpp"

namespace tt::importer {

namespace {

constexpr std::size_t kAnchoCodigo = 10;

// The last k whose 8+2 candidate can differ from those of smaller k. A base
// of 8 characters or more keeps its first 8 and varies in the last two: the
// 100 endings of k = 10..109 and at most 9 more from k = 1..9. A shorter base
// is never cut while base + k fits in 10; past that the cut form of base + k
// is base + a number of 10 - length digits, which a smaller k gave whole.
long long UltimoSufijoConFormaNueva(std::size_t largoBase) {
    if (largoBase >= 8) return 109;
    long long tope = 1;
    for (std::size_t i = largoBase; i < kAnchoCodigo; ++i) tope *= 10;
    return tope - 1;
}

std::string Candidato(const std::string& base, long long k, RecorteSufijo recorte) {
    const std::string numero = std::to_string(k);
    if (recorte == RecorteSufijo::Ninguno) return base + numero;
    if (k <= UltimoSufijoConFormaNueva(base.size())) return FormaOchoMasDos(base + numero);
    // Every numbered form is taken: the base's beginning and the whole number.
    if (numero.size() > kAnchoCodigo)
        throw Error("No quedan códigos libres de diez caracteres para '" + text::Widen(base) + "'.");
    return text::Left(base, static_cast<int>(kAnchoCodigo - numero.size())) + numero;
}

} // namespace

std::string RegistroCodigos::clave(const std::string& codigo) const {
    std::string guardado = text::RTrim(codigo);
    return comparacion_ == Comparacion::Exacta ? guardado : text::FoldCase(std::move(guardado));
}

bool RegistroCodigos::contiene(const std::string& codigo) const {
    return claves_.count(clave(codigo)) != 0;
}

void RegistroCodigos::agregar(const std::string& codigo) { claves_.insert(clave(codigo)); }

std::string FormaOchoMasDos(const std::string& codigo) {
    if (codigo.size() <= kAnchoCodigo) return codigo;
    return text::Left(codigo, 8) + text::Right(codigo, 2);
}

std::string CodigoConSufijoLibre(const RegistroCodigos& registro, const std::string& base,
                                 RecorteSufijo recorte) {
    auto& busqueda = registro.busquedas_[{recorte, base}];
    if (busqueda.k > 0 && !registro.contiene(busqueda.respuesta)) return busqueda.respuesta;
    for (;;) {
        std::string candidato = Candidato(base, ++busqueda.k, recorte);
        if (!registro.contiene(candidato)) {
            busqueda.respuesta = candidato;
            return candidato;
        }
    }
}

} // namespace tt::importer
