#include "app/logic/core_runs.hpp"
#include "app/qt/program.hpp"

// The core's executors are created first and kept until main returns, since EjecutarPrograma takes
// them by reference.
int main(int argc, char* argv[]) {
    const auto ejecutores = tt::app::CrearEjecutoresNucleo();
    return tt::app::EjecutarPrograma(argc, argv, *ejecutores);
}
