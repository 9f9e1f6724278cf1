#pragma once

// Drives the platform layer's fault-injection seam: counts the file
// operations a run makes, and makes the Nth ones fail, or ends the process
// there as a kill would.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "platform/fault_injection.hpp"

namespace tt::testing {

struct PlanDeFallos {
    // Only these operations count; nullopt: every one.
    std::optional<platform::FileOperation> operacion;
    // The counted operations that fail (1 is the first); desde 0: none.
    std::size_t desde = 0;
    std::size_t hasta = std::numeric_limits<std::size_t>::max();
    bool terminar = false; // end the process instead of failing
    platform::InjectedFault fallo = platform::InjectedFault::IoError;
    // Flushes that do not fail reach the disk. A test cannot tell whether
    // they did, short of a power cut, and on a busy disk they are most of
    // its time; so by default they are skipped.
    bool volcar = false;
};

// The Nth operation of any kind fails.
PlanDeFallos FallaLa(std::size_t n);
// Those of one kind fail, from the `desde`th to the `hasta`th.
PlanDeFallos FallanLas(platform::FileOperation operacion, std::size_t desde,
                       std::size_t hasta = std::numeric_limits<std::size_t>::max(),
                       platform::InjectedFault fallo = platform::InjectedFault::IoError);
// The process ends at the Nth operation of any kind.
PlanDeFallos TerminaEnLa(std::size_t n);

// The exit code of a process ended by a plan.
inline constexpr int kCodigoTerminado = 86;

// Installs the plan for its lifetime, counting from 0; the plan it replaces,
// and its count, come back afterwards.
class FallosInyectados {
public:
    explicit FallosInyectados(PlanDeFallos plan = {});
    ~FallosInyectados();
    FallosInyectados(const FallosInyectados&) = delete;
    FallosInyectados& operator=(const FallosInyectados&) = delete;

    // The operations counted so far.
    std::size_t contadas() const;

private:
    PlanDeFallos anterior_;
    std::size_t cuentaAnterior_ = 0;
    platform::FaultHook ganchoAnterior_ = nullptr;
};

// The plan as a child process reads it from the environment variable
// kVariablePlan: "<operación|todas>:<desde>[-<hasta>|-]:<fallar|terminar>",
// e.g. "rename:12-13:fallar", "rename:12-:fallar", "todas:40:terminar".
inline constexpr const char* kVariablePlan = "TT_PLAN_DE_FALLOS";
std::string TextoPlan(const PlanDeFallos& plan);
std::optional<PlanDeFallos> PlanDelEntorno();

} // namespace tt::testing
