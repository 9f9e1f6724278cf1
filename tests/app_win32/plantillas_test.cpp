// "Plantillas Horarias" drawn with the Win32 API, under Wine: it shows a
// ModeloPlantillas modally over the main window and forwards to it what the
// person does. What the dialog decides lives in tests/app_logic.

#include "app/logic/modelo_plantillas.hpp"
#include "app/win32/main_form.hpp"
#include "app/win32/window_look.hpp"
#include "en_paralelo.hpp"
#include "fakes.hpp"
#include "persona.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/windows_api.hpp"
#include "vista_plantillas.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace tt::app::win32 {
namespace {

using namespace tt::testing;
using Textos = std::vector<std::string>;

// Two templates and three hours: A starts at 8:00 and 9:00 and B at 8:30, so the tests expect A to
// list {"8:00", "9:00"} and B to list {"8:30"}.
importer::OpcionesPlantilla DosPlantillas() {
    return {{{"A", "Ordinaria", "01/09/2024", "30/06/2025"}, {"B", "Intensiva", "01/06/2025", "30/06/2025"}},
            {{"8:00", "A"}, {"9:00", "A"}, {"8:30", "B"}}};
}

// What the dialog shows, read from its controls.
VistaPlantillas Mostrado(HWND dialogo) {
    // These are the first visible combo box and list box in creation order; .at throws
    // std::out_of_range when the dialog has none yet.
    HWND combo = persona::Controles(dialogo, "ComboBox").at(0);
    const auto etiquetas = persona::Textos(dialogo, "Static"); // the question, the three data, "HORAS"
    // The fields are filled in this order: combo items, combo text, name, first date, second date,
    // hour items.
    return {persona::Elementos(combo), persona::Texto(combo), etiquetas.at(1), etiquetas.at(2), etiquetas.at(3),
            persona::Elementos(persona::Controles(dialogo, "ListBox").at(0))};
}

// Waits for what the dialog's thread does after a key or a click.
VistaPlantillas MostradoCuando(HWND dialogo, const std::function<bool(const VistaPlantillas&)>& condicion) {
    VistaPlantillas visto = Mostrado(dialogo);
    // The dialog is read at once, then up to 100 more times 50 ms apart, about 5 s in all; if the
    // condition never holds, the last reading is returned for the EXPECTs to show.
    for (int i = 0; i < 100 && !condicion(visto); ++i) {
        std::this_thread::sleep_for(50ms);
        visto = Mostrado(dialogo);
    }
    return visto;
}

// Each test gets a fresh main window connected to recorded events; modelo shows its messages
// through that window and counts help requests in ayudas.
class DialogoWin32 : public ::testing::Test {
protected:
    falsos::EventosGrabados eventos;
    std::unique_ptr<TMForm> ventana = std::make_unique<TMForm>();
    int ayudas = 0;
    ModeloPlantillas modelo{DosPlantillas(),
                            {[this](const std::string& texto) { ventana->mensaje(texto); }, [this] { ++ayudas; }}};

    void SetUp() override {
        ventana->conectar(eventos);
        ventana->mostrar();
        TMForm* v = ventana.get();
        // The main window's messages are served until a first event is recorded, so the window is
        // up before a test opens the dialog.
        AtenderHasta(
            v->ventana(), [v](const MSG& m) { return v->atender(m); },
            [this] { return !eventos.recibidos.empty(); });
    }
    void TearDown() override {
        ventana.reset();
        Vaciar();
    }
};

TEST_F(DialogoWin32, ShowsTheModelModallyAndForwardsWhatThePersonDoes) {
    struct Visto {
        HWND dialogo = nullptr, dueno = nullptr;
        bool principalHabilitada = true;
        std::string titulo;
        bool continuarPorDefecto = false;
        LONG pesoDelCombo = 0;
        std::vector<bool> negritaQueSeVe;
        VistaPlantillas inicial, tecleado, conB;
        std::string aviso;
        HWND duenoDelAviso = nullptr;
        bool abiertoTrasEscapeYF1 = false;
    };
    // The steps in this lambda act on the dialog that elegirPlantilla shows below, and visto.get()
    // returns what they saw.
    auto visto = Persona([this] {
        Visto v;
        // 20 s rather than kEspera, because the dialog belongs to this process and no program has
        // to start.
        HWND dialogo = persona::Esperada("Plantillas Horarias", 20s);
        v.dialogo = dialogo;
        v.dueno = GetWindow(dialogo, GW_OWNER);
        // This is read while the dialog is open, since a modal dialog disables its owner; the main
        // thread checks later that it is enabled again.
        v.principalHabilitada = IsWindowEnabled(ventana->ventana());
        v.titulo = persona::Texto(dialogo);
        HWND continuar = persona::Control(dialogo, "Button", "Continuar");
        // BS_TYPEMASK isolates the button-type bits, so BS_DEFPUSHBUTTON is compared on its own.
        v.continuarPorDefecto = (GetWindowLongW(continuar, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        LOGFONTW fuente{};
        // WM_GETFONT gives the combo's font handle, and GetObjectW fills its LOGFONTW so that the
        // weight can be compared with FW_BOLD.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(persona::Controles(dialogo, "ComboBox").at(0),
                                                        WM_GETFONT, 0, 0)),
                   sizeof fuente, &fuente);
        v.pesoDelCombo = fuente.lfWeight;
        // The texts drawn bold: the question, the combo box, "Continuar", "HORAS".
        const auto statics = persona::Controles(dialogo, "Static");
        for (HWND control : {statics.at(0), persona::Controles(dialogo, "ComboBox").at(0), continuar, statics.at(4)})
            v.negritaQueSeVe.push_back(SeVeNegrita(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))));
        v.inicial = Mostrado(dialogo);

        // A code the file does not offer: shown as typed, refused by Continuar.
        persona::Teclear(dialogo, "Z");
        // Typing is posted, so this waits until the combo shows Z before Continuar is pressed.
        v.tecleado = MostradoCuando(dialogo, [](const VistaPlantillas& m) { return m.texto == "Z"; });
        persona::Pulsar(continuar);
        // Continuar refuses Z with a message box that carries the program's title, and it must be
        // owned by the dialog.
        HWND aviso = persona::Esperada("TransTavoraVelmora", 20s);
        v.aviso = persona::TextoDelMensaje(aviso);
        v.duenoDelAviso = GetWindow(aviso, GW_OWNER);
        persona::Aceptar(aviso);
        if (!persona::EsperarCierre(aviso, 10s)) throw std::runtime_error("the message stayed open");

        persona::PulsarTecla(dialogo, VK_ESCAPE);
        persona::PulsarTecla(dialogo, VK_F1);
        std::this_thread::sleep_for(300ms);
        // Escape must leave the dialog open and F1 must ask for help once; the 300 ms pause lets
        // both keys be handled before visibility is read.
        v.abiertoTrasEscapeYF1 = IsWindowVisible(dialogo);

        // Back in the combo box, B from its list with the arrow key, then Enter.
        HWND combo = persona::Controles(dialogo, "ComboBox").at(0);
        // Clicking the Edit inside the combo gives the combo's text field the keyboard, so the
        // arrow keys reach it.
        persona::Clic(persona::Controles(combo, "Edit").at(0));
        // At most three Down presses, each one waiting until the text changes, stopping as soon as
        // B shows; from Z the list should reach B.
        for (int i = 0; i < 3 && persona::Texto(combo) != "B"; ++i) {
            const std::string antes = persona::Texto(combo);
            persona::PulsarTecla(dialogo, VK_DOWN);
            MostradoCuando(dialogo, [&antes](const VistaPlantillas& m) { return m.texto != antes; });
        }
        // The name confirms that the dialog's data followed the selection, not only the combo's
        // text.
        v.conB = MostradoCuando(dialogo, [](const VistaPlantillas& m) { return m.nombre == "Intensiva"; });
        persona::PulsarTecla(dialogo, VK_RETURN);
        if (!persona::EsperarCierre(dialogo, 10s)) throw std::runtime_error("Enter left the dialog open");
        return v;
    });

    // Runs the dialog modally and returns once Enter has closed it.
    ventana->elegirPlantilla(modelo);

    const Visto v = visto.get();
    EXPECT_EQ(v.titulo, "Plantillas Horarias");
    EXPECT_EQ(v.dueno, ventana->ventana());
    EXPECT_FALSE(v.principalHabilitada) << "the main window took input under the dialog";
    EXPECT_TRUE(IsWindowEnabled(ventana->ventana())) << "the main window stayed disabled";
    EXPECT_TRUE(v.continuarPorDefecto);
    EXPECT_EQ(v.pesoDelCombo, FW_BOLD);
    EXPECT_EQ(v.negritaQueSeVe, (std::vector<bool>{true, true, true, true})) << "bold that reads as regular";
    EXPECT_EQ(v.inicial, (VistaPlantillas{{"A", "B"}, "A", "Ordinaria", "01/09/2024", "30/06/2025", {"8:00", "9:00"}}));
    // An unknown code shows "-" for the name and both dates and empties the hour list.
    EXPECT_EQ(v.tecleado, (VistaPlantillas{{"A", "B"}, "Z", "-", "-", "-", {}}));
    EXPECT_NE(v.aviso.find("'Z'"), std::string::npos) << v.aviso;
    EXPECT_EQ(v.duenoDelAviso, v.dialogo) << "the message was not over the dialog";
    EXPECT_TRUE(v.abiertoTrasEscapeYF1) << "Escape closed the dialog";
    EXPECT_EQ(ayudas, 1) << "F1 did not ask for the help";
    EXPECT_EQ(v.conB, (VistaPlantillas{{"A", "B"}, "B", "Intensiva", "01/06/2025", "30/06/2025", {"8:30"}}));
    // The choice made through the keyboard reached the model.
    EXPECT_EQ(modelo.plantillaSeleccionada(), "B");
}

// The whole name shows, wrapped within the label's width (inside a word too
// long for a line as well), and the dates stay below it, inside the dialog.
TEST_F(DialogoWin32, WholeNameShowsAboveTheDates) {
    struct Visto {
        std::string nombre;
        LONG_PTR estilo = 0;
        RECT nombreEn{}, fecha1En{}, fecha2En{}, continuarEn{}, cliente{}, texto{};
    };
    // One name with spaces and one single long word: both must wrap within the label, including
    // the word that is too long for a line.
    for (const std::string nombre : {"Jornada ordinaria de mañana y tarde 2024", "JornadaOrdinariaDeMañanaYTarde2024"}) {
        // Template A carries the long name and is the one shown first; B and the empty hour list
        // only fill the combo.
        ModeloPlantillas conNombreLargo{{{{"A", nombre, "01/09/2024", "30/06/2025"}, {"B", "Ordinaria", "1", "2"}}, {}},
                                        {}};
        auto visto = Persona([] {
            HWND dialogo = persona::Esperada("Plantillas Horarias", 20s);
            const auto statics = persona::Controles(dialogo, "Static");
            const auto donde = [dialogo](HWND control) {
                RECT r;
                GetWindowRect(control, &r);
                // A nullptr source converts screen coordinates to the dialog's client coordinates,
                // with the RECT passed as two POINTs.
                MapWindowPoints(nullptr, dialogo, reinterpret_cast<POINT*>(&r), 2);
                return r;
            };
            Visto v;
            v.nombre = Mostrado(dialogo).nombre;
            v.estilo = GetWindowLongPtrW(statics.at(1), GWL_STYLE);
            v.nombreEn = donde(statics.at(1));
            v.fecha1En = donde(statics.at(2));
            v.fecha2En = donde(statics.at(3));
            v.continuarEn = donde(persona::Control(dialogo, "Button", "Continuar"));
            GetClientRect(dialogo, &v.cliente);
            // As a static control that wraps like an edit control draws it.
            HDC contexto = GetDC(statics.at(1));
            const HGDIOBJ antes =
                SelectObject(contexto, reinterpret_cast<HGDIOBJ>(SendMessageW(statics.at(1), WM_GETFONT, 0, 0)));
            const std::wstring texto = platform::WideFromUtf8(v.nombre);
            // The width is fixed to the label's and the height starts at 0; DT_CALCRECT then grows
            // the bottom to the height the wrapped name needs.
            v.texto = {0, 0, v.nombreEn.right - v.nombreEn.left, 0};
            DrawTextW(contexto, texto.c_str(), static_cast<int>(texto.size()), &v.texto,
                      DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            // The previous font is put back before the device context is released.
            SelectObject(contexto, antes);
            ReleaseDC(statics.at(1), contexto);
            // Closing lets elegirPlantilla return, so the loop can show the next name.
            persona::Cerrar(dialogo);
            persona::EsperarCierre(dialogo, 10s);
            return v;
        });

        ventana->elegirPlantilla(conNombreLargo);

        const Visto v = visto.get();
        EXPECT_EQ(v.nombre, nombre);
        EXPECT_TRUE(v.estilo & SS_EDITCONTROL) << nombre << ": a long word would be cut";
        // The name label is expected to be 120 pixels wide.
        EXPECT_EQ(v.nombreEn.right - v.nombreEn.left, 120);
        EXPECT_LE(v.texto.right, 120) << nombre;
        // A measured height over 40 pixels means the name wraps onto more than one line, so the
        // checks below exercise wrapping.
        EXPECT_GT(v.texto.bottom, 40) << nombre << " fits one line: the test shows nothing";
        // The label must be at least as tall as the measured text, or the last lines are cut.
        EXPECT_GE(v.nombreEn.bottom - v.nombreEn.top, v.texto.bottom) << nombre << " is cut";
        EXPECT_GE(v.fecha1En.top, v.nombreEn.bottom) << nombre;
        EXPECT_GE(v.fecha2En.top, v.fecha1En.bottom) << nombre;
        EXPECT_LE(v.fecha2En.bottom, v.cliente.bottom) << nombre << ": a date left the dialog";
        EXPECT_LE(v.continuarEn.bottom, v.cliente.bottom) << nombre;
    }
}

// The close box ends the dialog and leaves A, the template first shown, selected in the model.
TEST_F(DialogoWin32, CloseBoxClosesWithTheTemplateShown) {
    auto cerrado = Persona([] {
        HWND dialogo = persona::Esperada("Plantillas Horarias", 20s);
        persona::Cerrar(dialogo);
        return persona::EsperarCierre(dialogo, 10s);
    });

    ventana->elegirPlantilla(modelo);

    EXPECT_TRUE(cerrado.get());
    EXPECT_EQ(modelo.plantillaSeleccionada(), "A");
}

} // namespace
} // namespace tt::app::win32
