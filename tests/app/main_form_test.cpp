// The Qt main window as a view: its widgets reach the session, and each thing
// the session asks shows the right widget. What the window does lives in
// tests/app_logic.

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "app/logic/modelo_plantillas.hpp"
#include "app/logic/glifos.hpp"
#include "app/qt/main_form.hpp"
#include "app/qt/qt_dialogs.hpp"
#include "app/qt/plantillas.hpp"
#include "modal.hpp"
#include "qt_fakes.hpp"
#include "support/environment.hpp"
#include "support/temp_dir.hpp"

namespace tt::app {
namespace {

using namespace falsos;
namespace fs = std::filesystem;
using Recibidos = std::vector<std::string>;

// Each test starts from a fresh window whose session events are recorded and whose closing is
// counted.
class VistaQt : public ::testing::Test {
protected:
    AnfitrionFalso anfitrion;
    EventosGrabados eventos;
    std::unique_ptr<TMForm> ventana;
    int cerradas = 0; // times the program was told the window closed

    void SetUp() override { nueva(); }

    // Replaces any previous window and clears the events its construction produced, so a test sees
    // only what it causes. Returns the new window.
    TMForm& nueva() {
        ventana = std::make_unique<TMForm>(anfitrion);
        ventana->conectar(eventos);
        QObject::connect(ventana.get(), &TMForm::cerrada, [this] { ++cerradas; });
        eventos.recibidos.clear();
        return *ventana;
    }

    // Throws instead of returning null, so a renamed button fails the test rather than crashing on
    // a null dereference.
    QPushButton& boton(const char* nombre) {
        auto* encontrado = ventana->findChild<QPushButton*>(nombre);
        if (!encontrado) throw std::runtime_error(std::string("no button ") + nombre);
        return *encontrado;
    }
};

// --- what the widgets forward -----------------------------------------------------

// The OK kind's check mark and the close kind's cross are the pixels both
// views draw, not the style's icons; the texts the form gives as bold are.
TEST_F(VistaQt, ButtonsCarryTheSharedGlyphsAndBoldTextsAreBold) {
    const std::pair<const char*, Glifo> casos[] = {
        {"BExportar", Glifo::Aceptar}, {"BImportar", Glifo::Aceptar}, {"BClose", Glifo::Cerrar}};
    for (const auto& [nombre, glifo] : casos) {
        const ImagenGlifo esperada = DibujarGlifo(glifo);
        const QPushButton& b = boton(nombre);
        EXPECT_EQ(b.iconSize(), QSize(esperada.lado, esperada.lado)) << nombre;
        // Asks for a device pixel ratio of 1.0 so the pixmap's size equals the glyph's side
        // whatever the screen's scaling, then fixes the format for a raw comparison.
        const QImage imagen = b.icon()
                                  .pixmap(QSize(esperada.lado, esperada.lado), 1.0)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(imagen.size(), QSize(esperada.lado, esperada.lado)) << nombre;
        // Premultiplied, as the image holds them (pixel() would undo it).
        std::vector<std::uint32_t> pixeles;
        for (int y = 0; y < imagen.height(); ++y) {
            // Copies exactly `width` 32-bit pixels per row, leaving out any padding at the end of
            // a scan line, so the vector lines up with DibujarGlifo's pixels.
            const auto* fila = reinterpret_cast<const std::uint32_t*>(imagen.constScanLine(y));
            pixeles.insert(pixeles.end(), fila, fila + imagen.width());
        }
        // Must match bit for bit the pixels DibujarGlifo draws for that glyph.
        EXPECT_EQ(pixeles, esperada.pixeles) << nombre;
    }
    EXPECT_TRUE(ventana->findChild<QLabel*>("Label1")->font().bold());
}

TEST_F(VistaQt, EachButtonReachesTheSession) {
    const std::pair<const char*, const char*> casos[] = {
        {"BExportar", "BExportarClick"},
        {"BImportar", "BImportarClick"},
        {"Button1", "Button1Click"},
        {"BClose", "FormClose"}, // a close button closes the window
    };
    for (const auto& [nombre, evento] : casos) {
        // A fresh, shown window per case. Processing events delivers FormShow, which is then
        // cleared so only the click's event remains.
        nueva().show();
        QCoreApplication::processEvents();
        eventos.recibidos.clear();

        boton(nombre).click();

        EXPECT_EQ(eventos.recibidos, Recibidos{evento}) << nombre;
        // Closed after each case before the next window replaces it.
        ventana->close();
    }
}

// show() alone reports nothing; FormShow arrives only once the event loop runs.
TEST_F(VistaQt, ShowingReachesTheSessionOnceTheWindowIsUp) {
    ventana->show();
    EXPECT_TRUE(eventos.recibidos.empty()) << "before the window is on screen";
    QCoreApplication::processEvents();
    EXPECT_EQ(eventos.recibidos, Recibidos{"FormShow"});
}

// Return, Enter, F1 and Escape are reported together with the focused button's name. Space clicks
// the button, and an ordinary letter reports nothing.
TEST_F(VistaQt, KeysReachTheSessionWithTheFocusedButton) {
    struct Caso {
        const char* enfocado;
        Qt::Key tecla;
        Recibidos recibidos;
    };
    const Caso casos[] = {
        {"BExportar", Qt::Key_Return, {"Intro en BExportar"}},
        {"BImportar", Qt::Key_Enter, {"Intro en BImportar"}},
        {"BClose", Qt::Key_Return, {"Intro en BClose"}},
        {"Button1", Qt::Key_F1, {"F1 en Button1"}},
        {"BExportar", Qt::Key_Escape, {"Escape en BExportar"}},
        {"BExportar", Qt::Key_Space, {"BExportarClick"}}, // the button's own key
        {"BImportar", Qt::Key_A, {}},
    };
    ventana->show();
    ventana->activateWindow();
    // The window must be active for setFocus to take effect and for key clicks to reach the
    // focused button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    for (const auto& caso : casos) {
        auto& enfocado = boton(caso.enfocado);
        enfocado.setFocus();
        eventos.recibidos.clear();

        QTest::keyClick(&enfocado, caso.tecla);

        EXPECT_EQ(eventos.recibidos, caso.recibidos) << caso.enfocado << " " << caso.tecla;
    }
}

// Although cerrar() is followed by close(), the session must hear FormClose once and the program
// be told once.
TEST_F(VistaQt, ClosingReportsFormCloseOnceAndEndsTheProgram) {
    ventana->show();
    QCoreApplication::processEvents();
    eventos.recibidos.clear();

    ventana->cerrar();
    ventana->close();

    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(eventos.recibidos, Recibidos{"FormClose"});
    EXPECT_EQ(cerradas, 1);
}

// --- what the session asks ---------------------------------------------------------

TEST_F(VistaQt, MessageIsAPlainBoxWithTheApplicationTitle) {
    // The accented character checks that the text reaches the box through UTF-8.
    const std::string texto = "ATENCIÓN - PERIODOS.DBF No encontrado";
    bool visto = false;
    // The handler closes the box itself so that the call to mensaje returns.
    CuandoAparezca<QMessageBox>([&](QMessageBox& caja) {
        visto = true;
        EXPECT_EQ(caja.windowTitle(), "TransTavoraVelmora");
        EXPECT_EQ(caja.text(), QString::fromStdString(texto));
        EXPECT_EQ(caja.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(caja.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(caja.parentWidget(), ventana.get());
        caja.button(QMessageBox::Ok)->click();
    });
    ventana->mensaje(texto);
    // Guards against the handler never running, which would let the checks inside it pass unseen.
    EXPECT_TRUE(visto);
}

TEST_F(VistaQt, FileDialogAsksForAnXmlFileStartingAtTheLastOne) {
    tt::testing::TempDir carpeta;
    const fs::path anterior = carpeta / "anterior.xml";
    // A second file with a non-ASCII name checks that the chosen path comes back intact.
    const fs::path nuevo = carpeta / "nuevoñ.xml";
    tt::testing::WriteFile(anterior, "<a/>");
    tt::testing::WriteFile(nuevo, "<a/>");

    CuandoAparezca<QFileDialog>([&](QFileDialog& dialogo) {
        EXPECT_EQ(dialogo.windowTitle(), "Archivo XML");
        EXPECT_EQ(dialogo.nameFilters(), QStringList{"*.xml"});
        EXPECT_EQ(dialogo.defaultSuffix(), "xml");
        EXPECT_EQ(dialogo.fileMode(), QFileDialog::ExistingFile);
        // The dialog must open in the folder of the previously chosen file.
        EXPECT_EQ(dialogo.directory().absolutePath(),
                  QString::fromStdString(carpeta.path().string()));
        dialogo.selectFile(QString::fromStdString(nuevo.string()));
        static_cast<QDialog&>(dialogo).accept();
    });
    EXPECT_EQ(ventana->elegirArchivoXml(anterior), nuevo);

    // A rejected dialog yields an empty path.
    CuandoAparezca<QFileDialog>([](QFileDialog& dialogo) { dialogo.reject(); });
    EXPECT_EQ(ventana->elegirArchivoXml(anterior), fs::path()) << "a cancelled dialog chose a file";
}

// Only the two run buttons follow the session; the close and help buttons stay enabled.
TEST_F(VistaQt, RunButtonsFollowTheSession) {
    ventana->habilitarEjecucion(false);
    EXPECT_FALSE(boton("BExportar").isEnabled());
    EXPECT_FALSE(boton("BImportar").isEnabled());
    EXPECT_TRUE(boton("BClose").isEnabled());
    EXPECT_TRUE(boton("Button1").isEnabled());

    ventana->habilitarEjecucion(true);
    EXPECT_TRUE(boton("BExportar").isEnabled());
    EXPECT_TRUE(boton("BImportar").isEnabled());
}

// Turning busy off must leave no override cursor at all, not just another one stacked.
TEST_F(VistaQt, BusyPointerCoversTheProgramWhileAsked) {
    ventana->ocupado(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ventana->ocupado(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// For each answer the fake host gives, the border goes only on success. The handle always reaches
// the host, and the host's going away reaches the session even when embedding failed.
TEST_F(VistaQt, EmbeddingDropsTheBorderOnlyWhenItWorks) {
    for (const auto respuesta :
         {Incrustacion::Hecha, Incrustacion::NoExisteVentana, Incrustacion::NoAdmitida}) {
        auto& v = nueva();
        anfitrion.respuesta = respuesta;
        bool avisado = false;

        EXPECT_EQ(v.incrustar(0x1A2B, [&avisado] { avisado = true; }), respuesta);

        const bool hecha = respuesta == Incrustacion::Hecha;
        EXPECT_EQ(v.windowFlags().testFlag(Qt::FramelessWindowHint), hecha);
        // The last handle the fake host was asked to embed into.
        EXPECT_EQ(anfitrion.manejadores.back(), 0x1A2Bu);
        anfitrion.desaparecer();
        EXPECT_TRUE(avisado) << "the host's going away did not reach the session";
    }
}

// Runs only on the offscreen platform, where the native host has no window system to embed into
// and the window keeps its border.
TEST_F(VistaQt, NativeHostCannotEmbedWithoutAWindowSystem) {
    if (QGuiApplication::platformName() != u"offscreen") GTEST_SKIP() << "not offscreen";
    AnfitrionNativo nativo;
    TMForm v(nativo);
    EXPECT_EQ(v.incrustar(0x1A2B, [] {}), Incrustacion::NoAdmitida);
    EXPECT_FALSE(v.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Receives the files the desktop would open.
class Visor : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> abiertos;
public slots:
    // A slot, so QDesktopServices can call it by the name "abrir". It records each URL instead of
    // opening it.
    void abrir(const QUrl& url) { abiertos.push_back(url); }
};

// An xdg-mime first on PATH that names `programa` as the default for every
// type (nothing when empty).
void XdgMimeFalso(const fs::path& carpeta, const std::string& programa) {
    // Written into a folder put first on PATH. owner_all makes it executable. With an empty
    // `programa` the script prints nothing, meaning no default program.
    const fs::path guion = carpeta / "xdg-mime";
    tt::testing::WriteFile(guion, "#!/bin/sh\n" + (programa.empty() ? "" : "echo " + programa + "\n"));
    fs::permissions(guion, fs::perms::owner_all);
}

// The .chm goes to the desktop only when it has a program for it (xdg-mime
// says which; without xdg-mime the desktop is tried); otherwise the session
// falls back to the HTML pages, which go to the browser.
TEST_F(VistaQt, HelpFileOpensWithTheDesktopViewerWhenThereIsOne) {
    // Paths with spaces and accents; they need not exist, since the handler only records them.
    const fs::path ayuda = fs::path("/opt/programa con espacios") / "VELMORÁ.chm";
    const fs::path pagina = fs::path("/opt/programa con espacios") / "ayuda" / "ventana.html";
    const tt::testing::TempDir bin;
    // Nothing but the stand-ins: no xdg-open, so the page goes through Qt.
    const tt::testing::EntornoTemporal conBin("PATH", bin.path().c_str());
    Visor visor;
    // File URLs go to the recorder instead of the real desktop.
    QDesktopServices::setUrlHandler("file", &visor, "abrir");

    XdgMimeFalso(bin.path(), "xchm.desktop");
    EXPECT_TRUE(ventana->abrirConVisor(ayuda, PaginaAyuda::Contexto));
    XdgMimeFalso(bin.path(), "");
    // With no program for the .chm, the call reports failure and hands nothing to the desktop,
    // which is why only two URLs arrive.
    EXPECT_FALSE(ventana->abrirConVisor(ayuda, PaginaAyuda::Contexto));
    EXPECT_TRUE(ventana->abrirPagina(pagina));

    // Removed before the recorder goes out of scope.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(visor.abiertos.size(), 2u);
    EXPECT_EQ(visor.abiertos[0].toLocalFile().toStdString(), ayuda.string());
    EXPECT_EQ(visor.abiertos[1].toLocalFile().toStdString(), pagina.string());
}

// Where xdg-open is, its exit says whether a browser took the page: at once
// when none can, and not before the browser ends on a desktop without an
// opener of its own, which counts as shown after a moment.
TEST_F(VistaQt, HelpPageOpensInTheBrowserOnlyWhenXdgOpenFindsOne) {
    const fs::path pagina = fs::path("/opt/programa con espacios") / "ayúda" / "ventana.html";
    const tt::testing::TempDir bin;
    const tt::testing::EntornoTemporal conBin("PATH", bin.path().c_str());
    const fs::path pedidas = bin / "pedidas";
    const struct {
        const char* nombre;
        const char* hace; // after writing down the page it was given
        bool abierta;
    } casos[] = {
        {"a browser took it", "exit 0", true},
        {"no browser", "exit 3", false},
        {"a browser still showing it", "exec /bin/sleep 60", true},
    };
    for (const auto& caso : casos) {
        const fs::path guion = bin / "xdg-open";
        tt::testing::WriteFile(guion, "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" + pedidas.string() + "'\n" + caso.hace + "\n");
        fs::permissions(guion, fs::perms::owner_all);
        // Removed so each case's record holds only its own call.
        fs::remove(pedidas);

        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(ventana->abrirPagina(pagina), caso.abierta) << caso.nombre;
        // Even the case whose browser sleeps 60 s must return within kEsperaNavegador milliseconds
        // plus 2 s slack, so the wait on xdg-open is bounded.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(kEsperaNavegador + 2000))
            << caso.nombre;
        // xdg-open must be called once, with exactly the page's path as its argument.
        EXPECT_EQ(tt::testing::ReadFile(pedidas), pagina.string() + "\n") << caso.nombre;
    }
}

// Two templates, A and B, and two pairs linking 1A to A and 1B to B.
importer::OpcionesPlantilla DosPlantillas() {
    return {{{"A", "Ordinaria", "01/09/2024", "30/06/2025"},
             {"B", "Intensiva", "01/06/2025", "30/06/2025"}},
            {{"1A", "A"}, {"1B", "B"}}};
}

TEST_F(VistaQt, TemplateDialogShowsTheModelModallyWithItsMessagesOverIt) {
    // The model's messages go through the window, so the test can see which widget they appear
    // over.
    ModeloPlantillas modelo(DosPlantillas(),
                            {[this](const std::string& texto) { ventana->mensaje(texto); }, {}});
    bool sobreElDialogo = false;
    std::string avisoVisto;
    CuandoAparezca<TPlantillas>([&](TPlantillas& dialogo) {
        EXPECT_EQ(dialogo.parentWidget(), ventana.get());
        EXPECT_TRUE(dialogo.isModal());
        // The dialog opens showing the first template's name.
        EXPECT_EQ(dialogo.findChild<QLabel*>("LabelNombre")->text(), "Ordinaria");

        auto* combo = dialogo.findChild<QComboBox*>("ComboBoxPlantilla");
        // An unknown code must raise a message quoting it and leave the dialog open.
        combo->setEditText("Z");
        CuandoAparezca<QMessageBox>([&](QMessageBox& caja) {
            sobreElDialogo = caja.parentWidget() == &dialogo;
            avisoVisto = caja.text().toStdString();
            caja.button(QMessageBox::Ok)->click();
        });
        dialogo.findChild<QPushButton*>("BitBtnContinuar")->click();
        EXPECT_TRUE(dialogo.isVisible()) << "an unknown code closed the dialog";

        // Index 1 selects B. Continuing then closes the dialog so that elegirPlantilla returns.
        combo->setCurrentIndex(1);
        dialogo.findChild<QPushButton*>("BitBtnContinuar")->click();
    });

    ventana->elegirPlantilla(modelo);

    EXPECT_EQ(modelo.plantillaSeleccionada(), "B");
    EXPECT_TRUE(sobreElDialogo) << "the message was not over the dialog";
    EXPECT_NE(avisoVisto.find("'Z'"), std::string::npos) << avisoVisto;
}

} // namespace
} // namespace tt::app

#include "main_form_test.moc"
