#pragma once

// What "Plantillas Horarias" shows, as the model says it or a view draws it.

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tt::app {

struct VistaPlantillas {
    std::vector<std::string> plantillas; // combo box items
    std::string texto;                   // combo box text
    std::string nombre, fecha1, fecha2;  // LabelNombre, LabelPlanFec1, LabelPlanFec2
    std::vector<std::string> tramos;     // ListBox1
    bool operator==(const VistaPlantillas&) const = default;
};

inline void PrintTo(const VistaPlantillas& v, std::ostream* os) {
    *os << "items=" << ::testing::PrintToString(v.plantillas) << " texto='" << v.texto
        << "' labels='" << v.nombre << "','" << v.fecha1 << "','" << v.fecha2
        << "' tramos=" << ::testing::PrintToString(v.tramos);
}

} // namespace tt::app
