/*
 * Sets up COM and the common controls for this thread, builds the main form and the session that
 * drives it, and runs the message loop until the form closes. Anything thrown while building or
 * running shows up in a message box and makes the exit code 1. The help viewer is then closed and
 * COM released on both paths.
 */
#include "app/win32/program.hpp"

#include "app/logic/sesion_principal.hpp"
#include "app/win32/main_form.hpp"
#include "app/win32/message_loop.hpp"
#include "app/win32/win32_dialogs.hpp"
#include "error.hpp"
#include "platform/paths.hpp"
#include "platform/win32/windows_api.hpp"

#include <commctrl.h>
#include <objbase.h>

namespace tt::app::win32 {

int EjecutarPrograma(std::vector<std::string> argumentos, Ejecutores& ejecutores) {
    // The file dialog and the shell's viewers are COM objects of this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The buttons' glyphs need the version 6 controls the manifest asks for.
    INITCOMMONCONTROLSEX controles{sizeof controles, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controles);

    int codigo = 0;
    try {
        const std::filesystem::path carpetaAplicacion = platform::ExecutableDir();
        TMForm mForm;
        SesionPrincipal sesion(std::move(argumentos), carpetaAplicacion, mForm, ejecutores);
        mForm.conectar(sesion);
        // Closing the form posts WM_QUIT, the message that ends a standard Win32 message loop.
        mForm.alCerrarse([] { PostQuitMessage(0); });
        mForm.mostrar();
        AtenderMensajes(
            mForm.ventana(), [&mForm](const MSG& mensaje) { return mForm.atender(mensaje); },
            [] { return false; });
    } catch (const std::exception& error) {
        MostrarMensaje(nullptr, error.what());
        codigo = 1;
    }
    // Runs on both the normal and the error path, and before CoUninitialize.
    CerrarAyuda();
    // A success code includes S_FALSE (already initialised), which still needs its matching
    // CoUninitialize; a failed call must not get one.
    if (SUCCEEDED(com)) CoUninitialize();
    return codigo;
}

} // namespace tt::app::win32
