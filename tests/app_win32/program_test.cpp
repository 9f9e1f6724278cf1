// TransTavoraVelmora.exe itself under Wine, as Horavant starts it: a handle
// that names no window, and Horavant's window going away.

#include "en_paralelo.hpp"
#include "persona.hpp"
#include "platform/win32/windows_api.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace tt::app::win32 {
namespace {

using namespace tt::testing;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kTituloPrincipal = "Exportar e importar datos entre Horavant y Velmora";

// The program, started with its arguments and ended when the test is over.
class Proceso {
public:
    Proceso(const fs::path& programa, const std::wstring& argumentos) {
        std::wstring linea = L"\"" + programa.wstring() + L"\" " + argumentos;
        STARTUPINFOW inicio{};
        inicio.cb = sizeof inicio;
        PROCESS_INFORMATION proceso{};
        if (CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                           &proceso)) {
            CloseHandle(proceso.hThread);
            proceso_ = proceso.hProcess;
        }
    }
    ~Proceso() {
        if (proceso_ == nullptr) return;
        if (WaitForSingleObject(proceso_, 0) == WAIT_TIMEOUT) TerminateProcess(proceso_, 99);
        CloseHandle(proceso_);
    }
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;

    bool iniciado() const { return proceso_ != nullptr; }

    // Its exit code once it has ended, serving this thread's windows while
    // it runs; nullopt when it did not end in time.
    std::optional<DWORD> esperar(std::chrono::milliseconds espera = 20s) {
        const bool terminado = AtenderHasta(
            nullptr, {}, [this] { return WaitForSingleObject(proceso_, 0) == WAIT_OBJECT_0; }, espera);
        if (!terminado) return std::nullopt;
        DWORD codigo = 0;
        GetExitCodeProcess(proceso_, &codigo);
        return codigo;
    }

private:
    HANDLE proceso_ = nullptr;
};

class ProgramaWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed on its own, so that Horavant.ini lands in this test's folder.
        fs::copy_file(fs::path(TT_BIN_DIR) / "TransTavoraVelmora.exe", programa_);
    }
    void TearDown() override { Vaciar(); }

    std::string ini() const { return fs::exists(carpeta_ / "Horavant.ini") ? ReadFile(carpeta_ / "Horavant.ini") : ""; }

    TempDir carpeta_;
    fs::path programa_ = carpeta_ / "TransTavoraVelmora.exe";
};

TEST_F(ProgramaWin32, HandleOfNoWindowIsSaidAndTheWindowStaysOnItsOwn) {
    Proceso programa(programa_, L"nada FFFFFF");
    ASSERT_TRUE(programa.iniciado());

    HWND aviso = persona::Esperada("TransTavoraVelmora");
    EXPECT_EQ(persona::TextoDelMensaje(aviso),
              "No existe la ventana de Horavant indicada (FFFFFF); el programa sigue como ventana independiente.");
    persona::Aceptar(aviso);
    HWND principal = persona::Esperada(kTituloPrincipal);
    EXPECT_TRUE(GetWindowLongPtrW(principal, GWL_STYLE) & WS_CAPTION) << "lost its border";
    persona::Cerrar(principal);

    EXPECT_EQ(programa.esperar(), 0u);
    // Still command-line mode: Horavant waits for an answer.
    EXPECT_THAT(ini(), HasSubstr("Transformado=0"));
}

TEST_F(ProgramaWin32, HostWindowGoingAwayEndsTheProgram) {
    HWND anfitrion = CreateWindowExW(0, L"STATIC", L"Horavant", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 800,
                                     500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    wchar_t digitos[16];
    swprintf(digitos, 16, L"%X", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(anfitrion)));
    Proceso programa(programa_, std::wstring(L"nada ") + digitos);
    ASSERT_TRUE(programa.iniciado());

    HWND principal = nullptr;
    AtenderHasta(
        nullptr, {}, [&] { return (principal = persona::EsperarVentana(kTituloPrincipal, 0ms)) != nullptr; },
        persona::kEspera);
    ASSERT_NE(principal, nullptr) << "the window never showed";
    EXPECT_FALSE(GetWindowLongPtrW(principal, GWL_STYLE) & WS_CAPTION) << "kept its border";

    DestroyWindow(anfitrion);

    EXPECT_EQ(programa.esperar(), 0u) << "the program outlived Horavant's window";
    EXPECT_THAT(ini(), HasSubstr("Transformado=0"));
}

} // namespace
} // namespace tt::app::win32
