/*
 * Tests FijarValorPerfil, which sets one key in one section of ini text, and
 * EscribirResultadoProceso, which stores a result in Transformado under Transformadores of
 * Horavant.ini in a given folder. The text cases check that only the key's line changes, that a
 * missing key or section is added, that line endings and foreign bytes are kept, and that a second
 * run changes nothing. The file cases cover a missing file, any letter case in its name, a failed
 * write, a symbolic link, and entries that are not plain files.
 */
#include <gtest/gtest.h>

#include "app/logic/horavant_ini.hpp"
#include "error.hpp"
#include "platform/fault_injection.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <functional>
#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tt::app {
namespace {

namespace fs = std::filesystem;
using tt::testing::ReadFile;
using tt::testing::TempDir;
using tt::testing::WriteFile;

// Uses the section and key that EscribirResultadoProceso writes, with "1" as the default value.
std::string Fijar(const std::string& contenido, const std::string& valor = "1") {
    return FijarValorPerfil(contenido, "Transformadores", "Transformado", valor);
}

struct CasoPerfil {
    const char* nombre;
    std::string antes;
    std::string despues;
};

TEST(FijarValorPerfil, ChangesOnlyTheKeyOrAddsWhatIsMissing) {
    const CasoPerfil casos[] = {
        {"empty file", "", "[Transformadores]\r\nTransformado=1\r\n"},
        {"key replaced, everything else kept byte for byte",
         "; Horavant\r\n[General]\r\nIdioma = es\r\nsin igual\r\n\r\n[Transformadores]\r\n"
         "; resultado\r\nOtro=3\r\nTransformado=0\r\nDespues=2\r\n\r\n[Final]\r\nX=1\r\n; fin\r\n",
         "; Horavant\r\n[General]\r\nIdioma = es\r\nsin igual\r\n\r\n[Transformadores]\r\n"
         "; resultado\r\nOtro=3\r\nTransformado=1\r\nDespues=2\r\n\r\n[Final]\r\nX=1\r\n; fin\r\n"},
        {"section and key in another letter case keep their spelling",
         "[ TRANSFORMADORES ]\r\n  transformado = -1  \r\n",
         "[ TRANSFORMADORES ]\r\ntransformado=1\r\n"},
        {"missing key goes after the section's last line, before the blank one",
         "[Transformadores]\r\nOtro=3\r\n; nota\r\n\r\n[General]\r\nA=1\r\n",
         "[Transformadores]\r\nOtro=3\r\n; nota\r\nTransformado=1\r\n\r\n[General]\r\nA=1\r\n"},
        {"missing section appended after a last line without ending",
         "[General]\r\nA=1", "[General]\r\nA=1\r\n[Transformadores]\r\nTransformado=1\r\n"},
        {"a file with Unix endings keeps them", "[General]\nA=1\n",
         "[General]\nA=1\n[Transformadores]\nTransformado=1\n"},
        {"a key of the same name in another section is not it",
         "[General]\r\nTransformado=7\r\n",
         "[General]\r\nTransformado=7\r\n[Transformadores]\r\nTransformado=1\r\n"},
        {"a commented-out key is not the key",
         "[Transformadores]\r\n;Transformado=7\r\n",
         "[Transformadores]\r\n;Transformado=7\r\nTransformado=1\r\n"},
        {"the first of two equal keys is the one",
         "[Transformadores]\r\nTransformado=7\r\nTransformado=8\r\n",
         "[Transformadores]\r\nTransformado=1\r\nTransformado=8\r\n"},
        {"a section header after a byte-order mark is found",
         "\xEF\xBB\xBF[Transformadores]\r\nTransformado=0\r\n",
         "\xEF\xBB\xBF[Transformadores]\r\nTransformado=1\r\n"},
        // Found by fuzzing: the "\n" added after a final "\r" made "\r\n" and
        // turned the last line into the section, so a second run added the
        // key again.
        {"a file cut after the \\r of its last line",
         "ޑdQ\n\n[transformadores\r", "ޑdQ\n\n[transformadores\r\nTransformado=1\n"},
        {"a last key line ending in \\r keeps it", "[Transformadores]\r\nTransformado=0\r",
         "[Transformadores]\r\nTransformado=1\r"},
        {"a one-line file ending in \\r", "[General]\r",
         "[General]\r\n[Transformadores]\r\nTransformado=1\r\n"},
    };
    // Each case is run again on its own result. Equal output shows the key is found rather than
    // added a second time.
    for (const auto& caso : casos) {
        EXPECT_EQ(Fijar(caso.antes), caso.despues) << caso.nombre;
        EXPECT_EQ(Fijar(caso.despues), caso.despues) << caso.nombre << ": a second run changes nothing";
    }
}

// Each test gets its own temporary folder.
class ResultadoEnIni : public ::testing::Test {
protected:
    TempDir carpeta;
};

TEST_F(ResultadoEnIni, WritesEachFlagValueKeepingTheRestOfTheFile) {
    const std::string otros = "; Horavant\r\n[General]\r\nIdioma=es\r\n\r\n";
    for (const int valor : {1, 0, -1}) {
        // The file is rewritten on each pass, so every value replaces the 5 and not the previous
        // pass's value. The section and key keep their uppercase spelling.
        WriteFile(carpeta / "Horavant.ini", otros + "[transformadores]\r\nTRANSFORMADO=5\r\n");
        EscribirResultadoProceso(carpeta.path(), valor);
        EXPECT_EQ(ReadFile(carpeta / "Horavant.ini"),
                  otros + "[transformadores]\r\nTRANSFORMADO=" + std::to_string(valor) + "\r\n");
    }
}

TEST_F(ResultadoEnIni, CreatesTheFileWhenMissing) {
    // With no file present, a new one is written with CRLF endings and the spelling
    // "Transformadores"/"Transformado".
    EscribirResultadoProceso(carpeta.path(), -1);
    EXPECT_EQ(ReadFile(carpeta / "Horavant.ini"), "[Transformadores]\r\nTransformado=-1\r\n");
}

TEST_F(ResultadoEnIni, UpdatesTheFileWhateverTheLetterCaseOfItsName) {
    WriteFile(carpeta / "HORAVANT.INI", "[Transformadores]\r\nTransformado=0\r\n");
    EscribirResultadoProceso(carpeta.path(), 1);
    EXPECT_EQ(ReadFile(carpeta / "HORAVANT.INI"), "[Transformadores]\r\nTransformado=1\r\n");
    // Snapshot lists the folder's files. One entry means no second file was made under the usual
    // spelling.
    EXPECT_EQ(tt::testing::Snapshot(carpeta.path()).size(), 1u) << "a second ini was created";
}

// Horavant's own settings share the file: a write that fails half-way must
// leave the old file whole, and nothing of ours beside it.
TEST_F(ResultadoEnIni, AFailedWriteLeavesTheFileAsItWas) {
    const std::string antes = "[General]\r\nIdioma=es\r\n[Transformadores]\r\nTransformado=0\r\n";
    WriteFile(carpeta / "Horavant.ini", antes);
    // Only write operations fail, with an I/O error, so reading the old file succeeds and the
    // failure comes while writing.
    const auto fallar = [](platform::FileOperation operacion) {
        return operacion == platform::FileOperation::Write ? platform::InjectedFault::IoError
                                                            : platform::InjectedFault::None;
    };
    // SetFaultHook returns the hook it replaced, and that hook is put back once the call has
    // thrown.
    const auto anterior = platform::SetFaultHook(fallar);
    EXPECT_THROW(EscribirResultadoProceso(carpeta.path(), 1), Error);
    platform::SetFaultHook(anterior);
    // The folder holds just the original file with its old bytes, and no partly written or
    // temporary file is left beside it.
    EXPECT_EQ(tt::testing::Snapshot(carpeta.path()),
              (std::map<std::string, std::string>{{"Horavant.ini", antes}}));
}

#ifndef _WIN32
// An installation may keep the ini elsewhere behind a link: the file behind
// it takes the value, and the link stays.
TEST_F(ResultadoEnIni, ALinkStaysALink) {
    fs::create_directory(carpeta / "datos");
    WriteFile(carpeta / "datos" / "Horavant.ini", "[Transformadores]\r\nTransformado=0\r\n");
    fs::create_directory(carpeta / "programa");
    // A relative link from programa/Horavant.ini to datos/Horavant.ini, resolved from the link's
    // own folder.
    fs::create_symlink("../datos/Horavant.ini", carpeta / "programa" / "Horavant.ini");
    EscribirResultadoProceso(carpeta / "programa", 1);
    EXPECT_TRUE(fs::is_symlink(carpeta / "programa" / "Horavant.ini"));
    EXPECT_EQ(ReadFile(carpeta / "datos" / "Horavant.ini"), "[Transformadores]\r\nTransformado=1\r\n");
}
#endif

// What a folder holds, by name and kind of entry.
std::map<std::string, fs::file_type> Entradas(const fs::path& carpeta) {
    // The error_code form turns a missing folder into an empty map instead of an exception.
    // symlink_status reports a link as a link rather than as its target.
    std::map<std::string, fs::file_type> entradas;
    std::error_code ec;
    for (const auto& entrada : fs::directory_iterator(carpeta, ec))
        entradas[entrada.path().filename().string()] = entrada.symlink_status().type();
    return entradas;
}

// The program's folder is shared: whatever stands under the name is refused
// with the reason, untouched, and never opened when opening could block.
TEST_F(ResultadoEnIni, WhatCannotBeReadOrWrittenIsAnErrorNamingIt) {
    struct Caso {
        const char* nombre;
        // `preparar` builds the situation inside the temporary folder and returns the folder
        // handed to the program. `dice` is a part of the expected message.
        std::function<fs::path(const fs::path&)> preparar; // gives the program's folder
        std::string dice;
    };
    const Caso casos[] = {
        {"no such folder", [](const fs::path& c) { return c / "no-existe"; },
         "No se puede escribir el archivo "},
        {"a folder under the name",
         [](const fs::path& c) {
             fs::create_directories(c / "carpeta" / "Horavant.ini");
             return c / "carpeta";
         },
         "No se puede leer el archivo "},
#ifndef _WIN32
        {"a pipe under the name",
         [](const fs::path& c) {
             fs::create_directory(c / "tuberia");
             // A FIFO with no writer blocks whoever opens it for reading, so a program that opened
             // it would hang this test instead of refusing.
             EXPECT_EQ(mkfifo((c / "tuberia" / "Horavant.ini").c_str(), 0600), 0);
             return c / "tuberia";
         },
         "no es un archivo normal"},
#endif
    };
    // For each case the folder's entries are recorded first. The call must throw an Error whose
    // message holds the case's words, the file name and the notice that Horavant will not get the
    // result. The folder's entries must then be unchanged.
    for (const auto& caso : casos) {
        const fs::path programa = caso.preparar(carpeta.path());
        const auto antes = Entradas(programa);
        try {
            EscribirResultadoProceso(programa, 1);
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << caso.nombre << ": no error";
        } catch (const Error& error) {
            const std::string mensaje = error.what();
            EXPECT_NE(mensaje.find(caso.dice), std::string::npos) << caso.nombre << ": " << mensaje;
            EXPECT_NE(mensaje.find("Horavant.ini"), std::string::npos) << caso.nombre << ": " << mensaje;
            EXPECT_NE(mensaje.find("Horavant no recibirá el resultado"), std::string::npos) << mensaje;
        }
        EXPECT_EQ(Entradas(programa), antes) << caso.nombre << ": the folder changed";
    }
}

} // namespace
} // namespace tt::app
