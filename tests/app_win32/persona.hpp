#pragma once

// A person at the Win32 windows, from outside them: finds windows by their
// title and controls by their class or text, reads what they show, and
// presses, types and closes through window messages, as the keyboard and the
// mouse would. Works across threads and across programs of one Wine prefix.
// Actions are posted, so that one that opens a modal window never waits for it.

#include <chrono>
#include <string>
#include <vector>

struct HWND__;

namespace tt::testing::persona {

using Ventana = HWND__*;
using namespace std::chrono_literals;

// Long enough for Wine to start a program on a busy machine.
inline constexpr std::chrono::milliseconds kEspera = 60s;

// The visible top-level window with exactly this title, of any program, once
// it shows; nullptr when none did in time.
Ventana EsperarVentana(const std::string& titulo, std::chrono::milliseconds espera = kEspera);
// The same, but a window that never shows is an error (std::runtime_error).
Ventana Esperada(const std::string& titulo, std::chrono::milliseconds espera = kEspera);
// Whether `ventana` went away in time.
bool EsperarCierre(Ventana ventana, std::chrono::milliseconds espera = kEspera);

std::string Texto(Ventana ventana);
// The visible descendants of a window class ("Static", "Button", ...), in
// order of creation, and the first one of them with that text.
std::vector<Ventana> Controles(Ventana ventana, const std::string& clase);
Ventana Control(Ventana ventana, const std::string& clase, const std::string& texto);
std::vector<std::string> Textos(Ventana ventana, const std::string& clase);
// The items of a combo box or a list box.
std::vector<std::string> Elementos(Ventana lista);

void Pulsar(Ventana boton);
// A click inside the control, which gives it the keyboard.
void Clic(Ventana control);
// A key pressed and released on the control with the keyboard focus of
// `ventana`'s program, or on `ventana` itself.
void PulsarTecla(Ventana ventana, unsigned tecla);
// Replaces the text of the focused control by typing `texto` into it.
void Teclear(Ventana ventana, const std::string& texto);
// The close box.
void Cerrar(Ventana ventana);

// The common file dialog: the name its file box shows, a name typed there
// and opened, or the dialog cancelled.
std::string NombreDeArchivo(Ventana dialogo);
void ElegirArchivo(Ventana dialogo, const std::string& nombre);
void Cancelar(Ventana dialogo);

// A message box: what it says, and its OK button.
std::string TextoDelMensaje(Ventana caja);
void Aceptar(Ventana caja);

} // namespace tt::testing::persona
