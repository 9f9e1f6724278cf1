/*
 * Counts each file operation the platform layer reports through a hook and decides, from one
 * file-level plan, whether it goes ahead, is skipped, fails or ends the process. FallosInyectados
 * installs a plan and, when destroyed, puts back the earlier plan, count and hook, so instances
 * nest. TextoPlan and PlanDelEntorno turn a plan into text and back, so a child process can
 * receive one.
 */
#include "support/injected_faults.hpp"

#include <cstdlib>
#include <stdexcept>

#include "platform/environment.hpp"

namespace tt::testing {

namespace {

using platform::FileOperation;

PlanDeFallos planActivo;
std::size_t cuenta = 0;

platform::InjectedFault Contar(FileOperation operacion) {
    // A sync that the plan does not fail is skipped unless volcar is set; every other operation
    // outside the plan goes ahead.
    const platform::InjectedFault sigue = operacion == FileOperation::Sync && !planActivo.volcar
                                              ? platform::InjectedFault::Skip
                                              : platform::InjectedFault::None;
    // Operations of another kind are not counted, so with operacion set to rename, desde 12 means
    // the twelfth rename.
    if (planActivo.operacion && *planActivo.operacion != operacion) return sigue;
    ++cuenta;
    // With FallaLa(3), desde and hasta are both 3: counts 1 and 2 pass, the third fails, and the
    // fourth onward pass.
    if (planActivo.desde == 0 || cuenta < planActivo.desde || cuenta > planActivo.hasta) return sigue;
    // std::_Exit ends the process at once, without running destructors or atexit handlers.
    if (planActivo.terminar) std::_Exit(kCodigoTerminado);
    return planActivo.fallo;
}

const std::pair<const char*, FileOperation> kNombres[] = {
    {"create", FileOperation::Create}, {"write", FileOperation::Write},   {"sync", FileOperation::Sync},
    {"rename", FileOperation::Rename}, {"remove", FileOperation::Remove},
};

} // namespace

PlanDeFallos FallaLa(std::size_t n) {
    PlanDeFallos plan;
    plan.desde = plan.hasta = n;
    return plan;
}

PlanDeFallos FallanLas(FileOperation operacion, std::size_t desde, std::size_t hasta, platform::InjectedFault fallo) {
    PlanDeFallos plan;
    plan.operacion = operacion;
    plan.desde = desde;
    plan.hasta = hasta;
    plan.fallo = fallo;
    return plan;
}

PlanDeFallos TerminaEnLa(std::size_t n) {
    PlanDeFallos plan = FallaLa(n);
    plan.terminar = true;
    return plan;
}

// The previous plan and count are copied in the initializers, before the body overwrites them, and
// the count restarts at 0.
FallosInyectados::FallosInyectados(PlanDeFallos plan) : anterior_(planActivo), cuentaAnterior_(cuenta) {
    planActivo = plan;
    cuenta = 0;
    ganchoAnterior_ = platform::SetFaultHook(Contar);
}

FallosInyectados::~FallosInyectados() {
    planActivo = anterior_;
    cuenta = cuentaAnterior_;
    platform::SetFaultHook(ganchoAnterior_);
}

std::size_t FallosInyectados::contadas() const { return cuenta; }

std::string TextoPlan(const PlanDeFallos& plan) {
    std::string texto = "todas";
    for (const auto& [nombre, operacion] : kNombres)
        if (plan.operacion == operacion) texto = nombre;
    // For example, FallanLas(rename, 12) gives "rename:12-:fallar" and FallaLa(3) gives
    // "todas:3:fallar".
    texto += ":" + std::to_string(plan.desde);
    if (plan.hasta == std::numeric_limits<std::size_t>::max()) texto += "-";
    else if (plan.hasta != plan.desde) texto += "-" + std::to_string(plan.hasta);
    return texto + (plan.terminar ? ":terminar" : ":fallar");
}

std::optional<PlanDeFallos> PlanDelEntorno() {
    const auto texto = platform::EnvironmentVariable(kVariablePlan);
    if (!texto || texto->empty()) return std::nullopt;
    const auto malo = [&] { return std::runtime_error("plan de fallos no válido: " + *texto); };
    const auto primero = texto->find(':');
    const auto segundo = texto->find(':', primero + 1);
    // Both colons are required, and the range lies between them. In "rename:12-13:fallar" they sit
    // at 6 and 12, which gives the range "12-13".
    if (primero == std::string::npos || segundo == std::string::npos) throw malo();
    PlanDeFallos plan;
    const std::string operacion = texto->substr(0, primero);
    if (operacion != "todas") {
        bool conocida = false;
        for (const auto& [nombre, valor] : kNombres)
            if (operacion == nombre) {
                plan.operacion = valor;
                conocida = true;
            }
        if (!conocida) throw malo();
    }
    const std::string rango = texto->substr(primero + 1, segundo - primero - 1);
    const auto guion = rango.find('-');
    // std::stoul throws std::invalid_argument for a range that does not start with digits, such as
    // an empty one.
    plan.desde = std::stoul(rango.substr(0, guion));
    // A trailing dash, as in "12-", leaves no upper bound; with no dash, hasta equals desde.
    plan.hasta = guion == std::string::npos ? plan.desde
                 : guion + 1 == rango.size() ? std::numeric_limits<std::size_t>::max()
                                             : std::stoul(rango.substr(guion + 1));
    const std::string accion = texto->substr(segundo + 1);
    if (accion != "fallar" && accion != "terminar") throw malo();
    plan.terminar = accion == "terminar";
    return plan;
}

} // namespace tt::testing
