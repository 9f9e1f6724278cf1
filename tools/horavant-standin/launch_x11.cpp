/*
 * Hosts the converter inside an X11 window of ours. A mapped window is created on the display
 * named by DISPLAY. The program is spawned with its path, the action and the window id in
 * hexadecimal. This process then polls for the child's exit every 50 ms, draining the connection's
 * events between polls. The window is destroyed only after the child has been reaped.
 */
#include "launch_host.hpp"

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/system_error.hpp"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Lets posix_spawn pass this process's own environment on to the child, DISPLAY included.
extern char** environ;

namespace tt::standin {

namespace fs = std::filesystem;

namespace {

class VentanaX11 {
public:
    VentanaX11() {
        int pantalla = 0;
        conexion_ = xcb_connect(nullptr, &pantalla);
        // xcb_connect returns a connection object even when it fails, so the object still has to
        // be freed before throwing.
        if (xcb_connection_has_error(conexion_)) {
            xcb_disconnect(conexion_);
            throw Error("No se puede abrir la pantalla X11 (revise DISPLAY).");
        }
        auto raiz = xcb_setup_roots_iterator(xcb_get_setup(conexion_));
        // Steps to the screen that DISPLAY names, without going past the last screen listed.
        for (; pantalla > 0 && raiz.rem > 0; --pantalla) xcb_screen_next(&raiz);
        const xcb_screen_t* screen = raiz.data;

        ventana_ = xcb_generate_id(conexion_);
        const uint32_t valores[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(conexion_, XCB_COPY_FROM_PARENT, ventana_, screen->root, 0, 0, 800, 500, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, valores);
        const std::string titulo = "Horavant";
        xcb_change_property(conexion_, XCB_PROP_MODE_REPLACE, ventana_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(titulo.size()), titulo.data());
        xcb_map_window(conexion_, ventana_);
        // The flush sends the requests before the child is started, so the id it receives already
        // names a mapped window.
        xcb_flush(conexion_);
    }
    ~VentanaX11() {
        xcb_destroy_window(conexion_, ventana_);
        xcb_flush(conexion_);
        xcb_disconnect(conexion_);
    }
    VentanaX11(const VentanaX11&) = delete;
    VentanaX11& operator=(const VentanaX11&) = delete;

    std::string idHexadecimal() const {
        char texto[16];
        // Uppercase hexadecimal with no prefix: an id of 0x3A00001 is passed as "3A00001".
        std::snprintf(texto, sizeof texto, "%X", static_cast<unsigned>(ventana_));
        return texto;
    }

    // Takes the queued events off the connection so they do not pile up.
    void atender() {
        while (xcb_generic_event_t* evento = xcb_poll_for_event(conexion_)) std::free(evento);
    }

private:
    xcb_connection_t* conexion_ = nullptr;
    xcb_window_t ventana_ = 0;
};

pid_t Iniciar(const fs::path& programa, const std::vector<std::string>& argumentos) {
    std::vector<char*> argv;
    // The pointers borrow the caller's strings, which must outlive the spawn call.
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno. No PATH search is done, so
    // `programa` must be a path to the file.
    if (const int error = posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ))
        throw Error("No se puede iniciar " + platform::DisplayPath(programa) + ": " +
                    platform::ErrorReason(std::error_code(error, std::generic_category())));
    return pid;
}

// Waits for the program while keeping the window's connection drained.
int Esperar(pid_t pid, VentanaX11& ventana) {
    for (;;) {
        int estado = 0;
        // WNOHANG returns 0 while the child still runs. An interrupted call is simply retried on
        // the next pass.
        const pid_t terminado = waitpid(pid, &estado, WNOHANG);
        if (terminado == pid) return estado;
        if (terminado < 0 && errno != EINTR)
            throw Error("No se puede esperar a TransTavoraVelmora: " +
                        platform::ErrorReason(platform::LastSystemError()));
        ventana.atender();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

std::string EjecutarEnVentanaPropia(const fs::path& programa, const std::string& accion) {
    VentanaX11 ventana;
    // The argument vector is a temporary that lives until Iniciar returns, which covers the spawn.
    // The child's first argument is its own path.
    const pid_t pid = Iniciar(programa, {programa.string(), accion, ventana.idHexadecimal()});
    const int estado = Esperar(pid, ventana);
    // A child killed by signal 9 reports "señal 9". A normal exit with code 0 gives "".
    if (WIFSIGNALED(estado))
        return "TransTavoraVelmora terminó por la señal " + std::to_string(WTERMSIG(estado));
    if (WIFEXITED(estado) && WEXITSTATUS(estado) != 0)
        return "TransTavoraVelmora terminó con el código " + std::to_string(WEXITSTATUS(estado));
    return "";
}

} // namespace tt::standin
