#pragma once

// The school-day template question that an import asks when the export
// offers two or more templates. The window answers it with its dialog, the
// command-line tool with --template.

#include <string>
#include <vector>

namespace tt::importer {

class DocumentoDeEntrada;

// Texts exactly as the document holds them (UTF-8, untrimmed), because the
// dialog lists and compares them that way.
struct PlantillaOfrecida {
    std::string codigo;       // JORNADAS_ESCOLARES position 0
    std::string nombre;       // position 1
    std::string fechaInicio;  // position 2
    std::string fechaFin;     // position 3
};

struct TramoOfrecido {
    std::string etiqueta;        // TRAMOS_HORARIOS position 1
    std::string codigoPlantilla; // position 4
};

struct OpcionesPlantilla {
    std::vector<PlantillaOfrecida> plantillas; // every JORNADAS_ESCOLARES record, in order
    std::vector<TramoOfrecido> tramos;         // every TRAMOS_HORARIOS record, in order
};

class SelectorPlantilla {
public:
    virtual ~SelectorPlantilla() = default;
    // Returns the chosen template code (UTF-8); the run trims it. Throws
    // tt::Error to stop the run before anything changes.
    virtual std::string elegir(const OpcionesPlantilla& opciones) = 0;
};

// Every template the document offers, and every time slot, as the question
// would show them.
OpcionesPlantilla PlantillasOfrecidas(const DocumentoDeEntrada& documento);

// "  CODE  NAME (START - END)", each text trimmed of blanks and control
// characters, as the lists of templates show one.
std::string LineaPlantilla(const PlantillaOfrecida& plantilla);

// `texto` without blanks and control characters at either end, as a chosen
// code is taken (the same bytes in UTF-8 and in Windows-1252).
std::string RecortarControles(const std::string& texto);

// A template code as the run compares it: the chosen one, each template's own
// and each slot's, trimmed of blanks and control characters at either end (a
// pretty-printed file reads "\n  4401\n"); a non-breaking space is neither.
// The tables keep the texts as read.
std::string CodigoDePlantilla(const std::string& texto);

// Whether an answer to the question names one of the offered templates, codes
// compared as CodigoDePlantilla takes them.
bool EsPlantillaOfrecida(const OpcionesPlantilla& opciones, const std::string& respuesta);

// The offered codes so trimmed, each once, in document order, separated by
// ", " (UTF-8).
std::string CodigosOfrecidos(const OpcionesPlantilla& opciones);

// The code of the template to import (Windows-1252), as CodigoDePlantilla
// takes it: position 0 of the only JORNADAS_ESCOLARES record; empty when
// there is none; with two or more, the code of the offered template the
// selector's answer names. Throws tt::Error when there is a choice to make
// and no selector to ask, and when the answer names no offered template (its
// tables would come out empty).
std::string ElegirPlantilla(const DocumentoDeEntrada& documento, SelectorPlantilla* selector);

} // namespace tt::importer
