#pragma once

// The test's thread shows a window and serves its messages; a person acts on
// it from a thread of their own (persona.hpp).

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "app/win32/handles.hpp"

namespace tt::testing {

using namespace std::chrono_literals;

// Serves this thread's messages, as the program's loop does for `ventana`
// (atender first, then the dialog manager), until `hecho()` or `espera`
// has passed; returns hecho().
bool AtenderHasta(HWND__* ventana, const std::function<bool(const tagMSG&)>& atender,
                  const std::function<bool()>& hecho, std::chrono::milliseconds espera = 5s);

// Takes whatever is left in this thread's queue, WM_QUIT included.
void Vaciar();

unsigned long HiloActual();
// Ends the modal loops the thread may be held in.
void Interrumpir(unsigned long hilo);

// Runs `accion` on a thread of its own and returns its result through the
// future. If it throws, a modal loop the test's thread may be held in is
// ended with WM_QUIT, so that the test goes on to report it.
template <class Accion>
auto Persona(Accion accion) -> std::future<decltype(accion())> {
    const unsigned long probador = HiloActual();
    return std::async(std::launch::async, [probador, accion = std::move(accion)]() mutable {
        try {
            return accion();
        } catch (...) {
            Interrumpir(probador);
            throw;
        }
    });
}

} // namespace tt::testing
