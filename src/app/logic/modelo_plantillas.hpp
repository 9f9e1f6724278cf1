#pragma once

// "Plantillas Horarias" without its widgets: what the dialog shows for the
// text of its combo box, and when it may close. A view draws it and forwards
// its events; the session reads the choice once the dialog has closed.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/logic/vista_principal.hpp"
#include "import/template_choice.hpp"

namespace tt::app {

class ModeloPlantillas {
public:
    // The characters of a template's name that Horavant keeps (PERIODOS.JORNADA).
    static constexpr std::size_t kLargoNombre = 40;

    struct Enlaces {
        std::function<void(const std::string&)> avisar; // a message over the dialog
        std::function<void()> ayuda;                    // the program's help, as F1 elsewhere
    };

    explicit ModeloPlantillas(importer::OpcionesPlantilla opciones, Enlaces enlaces = {});

    // The dialog is shown: with two or more templates their codes fill the
    // list, and the first one is selected.
    void FormActivate();
    // The combo box's text changed, by a choice from the list or by typing.
    void ComboBoxPlantillaChange(const std::string& texto);

    // What the dialog shows now. Texts are the document's, untrimmed; a
    // template's name is cut where Horavant cuts it (kLargoNombre), with "…"
    // to say so.
    const std::vector<std::string>& elementos() const { return elementos_; } // ComboBoxPlantilla's list
    const std::string& texto() const { return texto_; }                     // ComboBoxPlantilla's text
    const std::string& nombre() const { return nombre_; }                   // LabelNombre
    const std::string& fechaInicio() const { return fechaInicio_; }         // LabelPlanFec1
    const std::string& fechaFin() const { return fechaFin_; }               // LabelPlanFec2
    const std::vector<std::string>& tramos() const { return tramos_; }      // ListBox1
    // Every name LabelNombre may show, as it would show it: the view makes
    // room for the tallest.
    std::vector<std::string> nombresPosibles() const;

    // Each returns whether the dialog closes now. "Continuar" (and Enter)
    // closes only on a code the document offers, and says so otherwise; the
    // close box always closes; Escape does nothing, the dialog having no
    // cancel; F1 asks for the help.
    bool BitBtnContinuarClick();
    bool FormClose();
    bool alPulsarTecla(Tecla tecla);

    // The combo box's text when the dialog closed, without blanks and
    // control characters at either end; empty until then.
    const std::string& plantillaSeleccionada() const { return plantillaSeleccionada_; }
    // Whether the dialog closed on a code the document offers.
    bool plantillaOfrecida() const;
    // The offered codes as the user reads them: trimmed, each once, "A, B".
    std::string codigosOfrecidos() const;

private:
    bool ofrecida(const std::string& texto) const;
    bool cerrar();

    importer::OpcionesPlantilla opciones_;
    Enlaces enlaces_;
    std::vector<std::string> elementos_;
    std::string texto_;
    std::string nombre_ = "-";
    std::string fechaInicio_ = "-";
    std::string fechaFin_ = "-";
    std::vector<std::string> tramos_;
    std::string plantillaSeleccionada_;
    bool cerrado_ = false;
};

} // namespace tt::app
