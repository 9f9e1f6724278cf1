// transtavora with the fault plan of TT_PLAN_DE_FALLOS in force: the tests run
// it to see what a run ended at its Nth file operation leaves behind.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/injected_faults.hpp"
#include "tool.hpp"

int main(int argc, char** argv) {
    std::optional<tt::testing::FallosInyectados> fallos;
    if (const auto plan = tt::testing::PlanDelEntorno()) fallos.emplace(*plan);
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    return tt::cli::Ejecutar(argumentos, std::cout, std::cerr);
}
