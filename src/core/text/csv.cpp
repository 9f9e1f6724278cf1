#include "text/csv.hpp"

namespace tt::text {

namespace {

// Walks the text once, counting lines, so that each record knows where it
// starts and each refusal where it stands.
class LectorCsv {
public:
    LectorCsv(std::string_view texto, char separador) : texto_(texto), separador_(separador) {}

    std::vector<RegistroCsv> registros() {
        std::vector<RegistroCsv> leidos;
        while (i_ < texto_.size()) {
            if (finDeLinea()) { // a blank line
                saltarFinDeLinea();
                continue;
            }
            RegistroCsv registro{linea_, {}};
            do {
                registro.campos.push_back(campo());
            } while (separador());
            if (finDeLinea()) saltarFinDeLinea();
            leidos.push_back(std::move(registro));
        }
        return leidos;
    }

private:
    bool fin() const { return i_ == texto_.size(); }
    bool finDeLinea() const {
        if (fin()) return false;
        return texto_[i_] == '\n' || (texto_[i_] == '\r' && i_ + 1 < texto_.size() && texto_[i_ + 1] == '\n');
    }
    void saltarFinDeLinea() {
        if (texto_[i_] == '\r') ++i_;
        ++i_;
        ++linea_;
    }
    bool separador() {
        if (fin() || texto_[i_] != separador_) return false;
        ++i_;
        return true;
    }

    std::string campo() {
        std::string valor;
        if (!fin() && texto_[i_] == '"') {
            const std::size_t abre = linea_;
            for (++i_;; ++i_) {
                if (fin()) throw ErrorCsv(abre, "las comillas que abren un campo no se cierran");
                const char c = texto_[i_];
                if (c == '"') {
                    if (i_ + 1 < texto_.size() && texto_[i_ + 1] == '"') {
                        valor += '"';
                        ++i_;
                        continue;
                    }
                    ++i_;
                    break;
                }
                if (c == '\n') ++linea_;
                valor += c;
            }
            if (!fin() && !finDeLinea() && texto_[i_] != separador_)
                throw ErrorCsv(linea_, "tras las comillas que cierran un campo solo puede ir el separador (" +
                                           NombreSeparador(separador_) + ") o el final de la línea");
            return valor;
        }
        for (; !fin() && !finDeLinea() && texto_[i_] != separador_; ++i_) {
            if (texto_[i_] == '"')
                throw ErrorCsv(linea_, "hay comillas dentro de un campo que no empieza por comillas (un campo con "
                                       "comillas va entero entre comillas, y cada comilla de dentro, doble: \"\")");
            valor += texto_[i_];
        }
        return valor;
    }

    std::string_view texto_;
    char separador_;
    std::size_t i_ = 0;
    std::size_t linea_ = 1;
};

} // namespace

std::vector<RegistroCsv> LeerCsv(std::string_view texto, char separador) {
    return LectorCsv(texto, separador).registros();
}

std::string CampoCsv(std::string_view valor, std::string_view separadores) {
    if (valor.find_first_of("\"\r\n") == std::string_view::npos &&
        valor.find_first_of(separadores) == std::string_view::npos)
        return std::string(valor);
    std::string campo = "\"";
    for (const char c : valor) {
        if (c == '"') campo += '"';
        campo += c;
    }
    return campo + "\"";
}

std::string NombreSeparador(char separador) {
    if (separador == '\t') return "tabuladores";
    return std::string("'") + separador + "'";
}

} // namespace tt::text
