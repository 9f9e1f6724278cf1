#include "platform/system_error.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.hpp"

namespace {

using tt::platform::ErrorReason;

struct CasoMotivo {
    std::errc condicion;
    const char* motivo;
};

class MotivoDeCondicion : public ::testing::TestWithParam<CasoMotivo> {};

// Whatever code a system call left, the user reads the same Spanish reason.
TEST_P(MotivoDeCondicion, EnEspanol) {
    const auto& caso = GetParam();
    EXPECT_EQ(ErrorReason(std::make_error_code(caso.condicion)), caso.motivo);
}

INSTANTIATE_TEST_SUITE_P(
    Condiciones, MotivoDeCondicion,
    ::testing::Values(CasoMotivo{std::errc::no_space_on_device, "no queda espacio en el disco"},
                      CasoMotivo{std::errc::permission_denied, "acceso denegado"},
                      CasoMotivo{std::errc::read_only_file_system, "el disco es de solo lectura"},
                      CasoMotivo{std::errc::io_error, "error de entrada/salida del disco"}));

TEST(MotivoDeError, CodigoSinTraduccionDiceSuNumeroYElTextoDelSistema) {
    const std::error_code raro(987654, std::generic_category());
    const std::string motivo = ErrorReason(raro);
    EXPECT_EQ(motivo.rfind("error del sistema 987654 (", 0), 0u) << motivo;
}

// The filesystem library's errors carry the system's own code; it must reach
// the same wording as the call that failed underneath. (Not rename: MinGW's
// library reports every failed rename but a refused one as an I/O error.)
TEST(MotivoDeError, ErrorDeLaBibliotecaDeArchivos) {
    const tt::testing::TempDir carpeta;
    std::error_code ec;
    std::filesystem::directory_iterator(carpeta.path() / "no-existe", ec);
    ASSERT_TRUE(ec);
    EXPECT_NE(ErrorReason(ec).find("no existe"), std::string::npos) << ErrorReason(ec);
}

} // namespace
