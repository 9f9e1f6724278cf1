#include "app/logic/modelo_plantillas.hpp"

namespace tt::app {

namespace {

// `nombre` up to its kLargoNombre-th character (UTF-8), "…" after it when
// there is more.
std::string NombreMostrado(const std::string& nombre) {
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < nombre.size(); ++i) {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(nombre[i]) & 0xC0) == 0x80) continue;
        if (caracteres++ == ModeloPlantillas::kLargoNombre) return nombre.substr(0, i) + "…";
    }
    return nombre;
}

} // namespace

ModeloPlantillas::ModeloPlantillas(importer::OpcionesPlantilla opciones, Enlaces enlaces)
    : opciones_(std::move(opciones)), enlaces_(std::move(enlaces)) {}

void ModeloPlantillas::FormActivate() {
    if (opciones_.plantillas.size() > 1) {
        elementos_.clear();
        for (const auto& plantilla : opciones_.plantillas) elementos_.push_back(plantilla.codigo);
    }
    // Selecting the first item of an empty list leaves the text as it is.
    ComboBoxPlantillaChange(elementos_.empty() ? texto_ : elementos_.front());
}

void ModeloPlantillas::ComboBoxPlantillaChange(const std::string& texto) {
    texto_ = texto;
    nombre_ = fechaInicio_ = fechaFin_ = "-";
    // Compared whole and exactly, as listed: a typed "B " shows nothing until
    // it is trimmed on closing. With equal codes the last one's texts stay.
    if (opciones_.plantillas.size() > 1) {
        for (const auto& plantilla : opciones_.plantillas) {
            if (plantilla.codigo != texto_) continue;
            nombre_ = NombreMostrado(plantilla.nombre);
            fechaInicio_ = plantilla.fechaInicio;
            fechaFin_ = plantilla.fechaFin;
        }
    }
    // With one slot or none the list keeps what it showed.
    if (opciones_.tramos.size() > 1) {
        tramos_.clear();
        for (const auto& tramo : opciones_.tramos)
            if (tramo.codigoPlantilla == texto_) tramos_.push_back(tramo.etiqueta);
    }
}

std::vector<std::string> ModeloPlantillas::nombresPosibles() const {
    std::vector<std::string> nombres{"-"};
    if (opciones_.plantillas.size() > 1)
        for (const auto& plantilla : opciones_.plantillas) nombres.push_back(NombreMostrado(plantilla.nombre));
    return nombres;
}

bool ModeloPlantillas::BitBtnContinuarClick() {
    if (ofrecida(texto_)) return cerrar();
    const std::string codigo = importer::RecortarControles(texto_);
    if (enlaces_.avisar) {
        enlaces_.avisar(
            (codigo.empty() ? std::string("No se ha indicado ninguna plantilla horaria.")
                            : "No hay ninguna plantilla horaria con el código '" + codigo +
                                  "'.") +
            " Elija una de estas: " + codigosOfrecidos() + ".");
    }
    return false;
}

// Closing by the close box keeps the text shown, offered or not: the run that
// asked refuses a code the document does not offer.
bool ModeloPlantillas::FormClose() { return cerrar(); }

bool ModeloPlantillas::alPulsarTecla(Tecla tecla) {
    switch (tecla) {
    case Tecla::Intro:
        return BitBtnContinuarClick();
    case Tecla::F1:
        if (enlaces_.ayuda) enlaces_.ayuda();
        return false;
    case Tecla::Escape:
        return false;
    }
    return false;
}

bool ModeloPlantillas::plantillaOfrecida() const {
    return cerrado_ && ofrecida(plantillaSeleccionada_);
}

std::string ModeloPlantillas::codigosOfrecidos() const { return importer::CodigosOfrecidos(opciones_); }

// By the run's own rule: "B " is B, and a code listed with blanks around it is
// itself.
bool ModeloPlantillas::ofrecida(const std::string& texto) const {
    return importer::EsPlantillaOfrecida(opciones_, texto);
}

bool ModeloPlantillas::cerrar() {
    plantillaSeleccionada_ = importer::RecortarControles(texto_);
    cerrado_ = true;
    return true;
}

} // namespace tt::app
