// The platform layer in a shared folder: a link is never taken for what it
// points to, and nothing that can wait for ever is opened as a file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "error.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_lock.hpp"
#include "platform/file_operations.hpp"
#include "platform/read_file.hpp"
#include "platform/system_error.hpp"
#include "support/hostile_entries.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tt::testing;
using tt::platform::EntryKind;
using ::testing::HasSubstr;

// Runs the action and returns the tt::Error text, or "" when nothing is thrown. Other exception
// types pass through uncaught.
template <class Accion>
std::string ErrorDe(Accion&& accion) {
    try {
        accion();
    } catch (const tt::Error& error) {
        return error.what();
    }
    return "";
}

// A folder of someone else's, and a shared folder beside it.
class EnlacesYTuberias : public ::testing::Test {
protected:
    // fuera stands for someone else's files, with one at its top and one in a subfolder.
    // compartida is the shared folder the operations work in. The snapshot is taken before any
    // link exists, so FueraIntacta can show that nothing done through a link reached those files.
    void SetUp() override {
        fs::create_directories(raiz_ / "fuera" / "sub");
        WriteFile(raiz_ / "fuera" / "sub" / "f", "someone else's");
        WriteFile(raiz_ / "fuera" / "g", "someone else's too");
        fs::create_directories(raiz_ / "compartida");
        antes_ = Snapshot(raiz_ / "fuera");
    }
    // Skips the test, giving the reason, when this file system will not let links be created.
    void SinEnlacesSeSalta() {
        if (!PuedeCrearEnlaces(raiz_.path())) GTEST_SKIP() << "no se pueden crear enlaces aquí: " << PorQueNoHayEnlaces();
    }
    void FueraIntacta() { EXPECT_EQ(Snapshot(raiz_ / "fuera"), antes_); }

    TempDir raiz_;
    std::map<std::string, std::string> antes_;
};

// One plain file, one folder, a link to a file, a junction to a folder and a link whose target is
// absent. KindOf must call every link a Link whatever it points to, call an absent name Missing,
// and leave error untouched.
TEST_F(EnlacesYTuberias, KindOfAndListFolderTellALinkFromWhatItPointsTo) {
    SinEnlacesSeSalta();
    const fs::path c = raiz_ / "compartida";
    WriteFile(c / "archivo", "x");
    fs::create_directory(c / "carpeta");
    CrearEnlace(raiz_ / "fuera" / "g", c / "enlace-archivo");
    CrearUnion(raiz_ / "fuera" / "sub", c / "enlace-carpeta");
    CrearEnlace(raiz_ / "no-existe", c / "enlace-roto");
    std::error_code error;
    EXPECT_EQ(tt::platform::KindOf(c / "archivo", error), EntryKind::File);
    EXPECT_EQ(tt::platform::KindOf(c / "carpeta", error), EntryKind::Folder);
    EXPECT_EQ(tt::platform::KindOf(c / "enlace-archivo", error), EntryKind::Link);
    EXPECT_EQ(tt::platform::KindOf(c / "enlace-carpeta", error), EntryKind::Link);
    // Wine shows a link that leads nowhere as nothing at all.
    EXPECT_EQ(tt::platform::KindOf(c / "enlace-roto", error), BajoWine() ? EntryKind::Missing : EntryKind::Link);
    EXPECT_EQ(tt::platform::KindOf(c / "nada", error), EntryKind::Missing);
    EXPECT_FALSE(error);
    std::map<std::string, EntryKind> listado;
    // ListFolder must classify each entry the same way KindOf does.
    for (const auto& entrada : tt::platform::ListFolder(c, error)) listado[entrada.path.filename().string()] = entrada.kind;
    EXPECT_FALSE(error);
    std::map<std::string, EntryKind> esperado = {{"archivo", EntryKind::File},
                                                 {"carpeta", EntryKind::Folder},
                                                 {"enlace-archivo", EntryKind::Link},
                                                 {"enlace-carpeta", EntryKind::Link},
                                                 {"enlace-roto", EntryKind::Link}};
    // Under Wine the dangling link is left out of the listing as well.
    if (BajoWine()) esperado.erase("enlace-roto");
    EXPECT_EQ(listado, esperado);
}

// The folder given, or a folder inside it, turned into a link: the link goes
// (under Wine it stays, and the removal says why), what it leads to stays.
TEST_F(EnlacesYTuberias, RemoveTreeRemovesLinksAsLinks) {
    SinEnlacesSeSalta();
    const fs::path c = raiz_ / "compartida";
    // raiz-enlace is a junction to all of fuera. arbol holds a junction two levels down and a file
    // link one level down.
    CrearUnion(raiz_ / "fuera", c / "raiz-enlace");
    fs::create_directories(c / "arbol" / "dentro");
    CrearUnion(raiz_ / "fuera" / "sub", c / "arbol" / "dentro" / "enlace-carpeta");
    CrearEnlace(raiz_ / "fuera" / "g", c / "arbol" / "enlace-archivo");
    const std::error_code raiz = tt::platform::RemoveTree(c / "raiz-enlace");
    const std::error_code arbol = tt::platform::RemoveTree(c / "arbol");
    // Where links cannot be removed as links, both calls refuse with the link reason. Otherwise
    // both succeed and compartida is left empty. In either case fuera keeps every file.
    if (LosEnlacesSeQuedan()) {
        EXPECT_EQ(tt::platform::ErrorReason(raiz), "es un enlace, y el programa no sigue enlaces");
        EXPECT_EQ(tt::platform::ErrorReason(arbol), "es un enlace, y el programa no sigue enlaces");
    } else {
        EXPECT_FALSE(raiz);
        EXPECT_FALSE(arbol);
        EXPECT_TRUE(fs::is_empty(c));
    }
    FueraIntacta();
}

TEST_F(EnlacesYTuberias, ALinkIsReadOnlyWhenTheCallerFollowsIt) {
    SinEnlacesSeSalta();
    CrearEnlace(raiz_ / "fuera" / "g", raiz_ / "compartida" / "diario");
    // With Links::Refuse the read returns the Link refusal and no bytes. The default follows the
    // link and reads the target's content.
    const auto negado = tt::platform::ReadWholeFile(raiz_ / "compartida" / "diario", 100, tt::platform::Links::Refuse);
    EXPECT_EQ(negado.error, tt::platform::RefusalError(tt::platform::Refusal::Link));
    EXPECT_EQ(tt::platform::ErrorReason(negado.error), "es un enlace, y el programa no sigue enlaces");
    EXPECT_TRUE(negado.bytes.empty());
    const auto seguido = tt::platform::ReadWholeFile(raiz_ / "compartida" / "diario", 100);
    EXPECT_EQ(seguido.bytes, "someone else's too");
}

// A name of the run's own that someone turned into a link is never written through.
TEST_F(EnlacesYTuberias, NothingNewIsWrittenThroughALink) {
    SinEnlacesSeSalta();
    const fs::path c = raiz_ / "compartida";
    // Both names are links: one points to an existing file and one to a target that does not exist
    // yet.
    CrearEnlace(raiz_ / "fuera" / "g", c / "nueva.dbf");
    CrearEnlace(raiz_ / "fuera" / "h", c / "informe.txt"); // dangling: creating would make its target
    // WriteNewFile refuses both names. tryLock refuses too, even with its create flag set.
    EXPECT_TRUE(tt::platform::WriteNewFile(c / "nueva.dbf", "ours"));
    EXPECT_TRUE(tt::platform::WriteNewFile(c / "informe.txt", "ours"));
    EXPECT_THAT(ErrorDe([&] { tt::platform::FileLock::tryLock(c / "nueva.dbf", tt::platform::FileLock::Kind::Exclusive, true); }),
                HasSubstr("es un enlace"));
    // fuera/h still not existing shows that the dangling link was not used to create its target.
    EXPECT_FALSE(fs::exists(raiz_ / "fuera" / "h"));
    FueraIntacta();
}

TEST_F(EnlacesYTuberias, RemoveIfUnusedRemovesALinkAsALink) {
    SinEnlacesSeSalta();
    CrearEnlace(raiz_ / "fuera" / "g", raiz_ / "compartida" / "salida.xml.tmp1");
    // RemoveIfUnused either removes the link itself or refuses with the Link refusal. compartida
    // is empty exactly when links do not stay.
    const std::error_code error = tt::platform::RemoveIfUnused(raiz_ / "compartida" / "salida.xml.tmp1");
    if (LosEnlacesSeQuedan()) EXPECT_EQ(error, tt::platform::RefusalError(tt::platform::Refusal::Link));
    else EXPECT_FALSE(error);
    EXPECT_EQ(fs::is_empty(raiz_ / "compartida"), !LosEnlacesSeQuedan());
    FueraIntacta();
}

// Under Wine, moving a link would move what it leads to.
TEST_F(EnlacesYTuberias, ALinkIsMovedAsItselfOrNotAtAll) {
    SinEnlacesSeSalta();
    const fs::path c = raiz_ / "compartida";
    // A file link and a folder junction, each under a name the run itself uses.
    CrearEnlace(raiz_ / "fuera" / "g", c / "PROFT.DBF");
    CrearUnion(raiz_ / "fuera" / "sub", c / ".transtavora-copia-1");
    fs::create_directory(c / "destino");
    const std::error_code archivo = tt::platform::RenameFile(c / "PROFT.DBF", c / "destino" / "PROFT.DBF");
    const std::error_code carpeta = tt::platform::RenameFolder(c / ".transtavora-copia-1", c / "destino" / "copia");
    // Where links stay, both renames refuse. Otherwise the destination names must still be links,
    // which shows the link moved and not its target.
    if (LosEnlacesSeQuedan()) {
        EXPECT_EQ(archivo, tt::platform::RefusalError(tt::platform::Refusal::Link));
        EXPECT_EQ(carpeta, tt::platform::RefusalError(tt::platform::Refusal::Link));
    } else {
        std::error_code error;
        EXPECT_EQ(tt::platform::KindOf(c / "destino" / "PROFT.DBF", error), EntryKind::Link);
        EXPECT_EQ(tt::platform::KindOf(c / "destino" / "copia", error), EntryKind::Link);
    }
    FueraIntacta();
}

// Given a folder, ReadWholeFile fails with is_a_directory in both link modes, and tryLock throws
// saying it is a folder and not a file.
TEST_F(EnlacesYTuberias, AFolderIsNoFileToRead) {
    const fs::path carpeta = raiz_ / "compartida";
    EXPECT_EQ(tt::platform::ReadWholeFile(carpeta, 100).error, std::errc::is_a_directory);
    EXPECT_EQ(tt::platform::ReadWholeFile(carpeta, 100, tt::platform::Links::Refuse).error, std::errc::is_a_directory);
    EXPECT_THAT(ErrorDe([&] { tt::platform::FileLock::tryLock(carpeta, tt::platform::FileLock::Kind::Shared); }),
                HasSubstr("es una carpeta, no un archivo"));
}

#ifndef _WIN32
// Each of these would wait for a writer that never comes.
TEST_F(EnlacesYTuberias, APipeIsRefusedWithoutWaiting) {
    // The pipe takes a table's name. Reads in both link modes and locks of both kinds must fail
    // with "no es un archivo normal" instead of blocking.
    const fs::path tuberia = raiz_ / "compartida" / "PROFT.DBF";
    CrearTuberia(tuberia);
    for (const auto enlaces : {tt::platform::Links::Follow, tt::platform::Links::Refuse})
        EXPECT_EQ(tt::platform::ErrorReason(tt::platform::ReadWholeFile(tuberia, 100, enlaces).error),
                  "no es un archivo normal");
    for (const auto clase : {tt::platform::FileLock::Kind::Shared, tt::platform::FileLock::Kind::Exclusive})
        EXPECT_EQ(ErrorDe([&] { tt::platform::FileLock::tryLock(tuberia, clase); }),
                  "No se puede abrir el archivo " + tuberia.string() + ": no es un archivo normal");
    // /dev/zero, a device that never ends, is refused the same way.
    EXPECT_EQ(tt::platform::ErrorReason(tt::platform::ReadWholeFile("/dev/zero", 100).error), "no es un archivo normal");
    // Under one of the run's own names, it goes as the name it is.
    EXPECT_FALSE(tt::platform::RemoveIfUnused(tuberia));
    // symlink_status looks at the name itself, so this shows that the pipe entry is gone, without
    // trying to open it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tuberia)));
}
#endif

} // namespace
