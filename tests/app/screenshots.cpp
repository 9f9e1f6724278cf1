// Pictures of the two windows for the help and the README, each also with
// its parts numbered as the help's tables name them:
//   app_screenshots <folder>   (under Xvfb: xvfb-run -a app_screenshots docs/ayuda/imagenes)

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "app/logic/modelo_plantillas.hpp"
#include "app/qt/main_form.hpp"
#include "app/qt/anfitrion_nativo.hpp"
#include "app/qt/plantillas.hpp"

namespace {

// A numbered mark beside one part of a window, found by its object name.
struct Marca {
    const char* parte;
    int numero;
    bool aLaIzquierda; // of the part; otherwise right of it
};

// Draws a red disc of radius 9 with a white border and the number in bold. The disc is centred on
// the part's middle height and sits 4 px beyond its left or right edge. For a part spanning x
// 100..189, a left mark is centred at 100-9-4 = 87 and a right mark at 189+9+4 = 202.
void Marcar(QPixmap& imagen, const QWidget& ventana, const Marca& marca) {
    const auto* parte = ventana.findChild<const QWidget*>(marca.parte);
    // A name the window lacks ends the run with status 1, so a renamed part cannot go unmarked.
    if (parte == nullptr) {
        std::fprintf(stderr, "app_screenshots: no existe %s\n", marca.parte);
        std::exit(1);
    }
    constexpr int kRadio = 9;
    // mapTo gives the part's origin in window coordinates, which are the coordinates of the
    // grabbed pixmap.
    const QRect donde(parte->mapTo(&ventana, QPoint(0, 0)), parte->size());
    const int x = marca.aLaIzquierda ? donde.left() - kRadio - 4 : donde.right() + kRadio + 4;
    const QPoint centro(x, donde.center().y());

    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(Qt::white, 2));
    pintor.setBrush(QColor(200, 30, 30));
    pintor.drawEllipse(centro, kRadio, kRadio);
    QFont fuente = pintor.font();
    fuente.setBold(true);
    fuente.setPixelSize(12);
    pintor.setFont(fuente);
    // The number is centred in the square that bounds the disc.
    pintor.drawText(QRect(centro - QPoint(kRadio, kRadio), QSize(2 * kRadio, 2 * kRadio)),
                    Qt::AlignCenter, QString::number(marca.numero));
}

// Saves the plain picture first, then draws the marks on that same pixmap and saves it under the
// second name. It returns false when the window is never exposed or when either save fails.
bool Guardar(QWidget& ventana, const QDir& carpeta, const char* nombre, const char* conPartes,
             std::initializer_list<Marca> marcas) {
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana)) return false;
    // Processes events for 200 ms so the window has finished painting before it is grabbed.
    QTest::qWait(200);
    QPixmap imagen = ventana.grab();
    if (!imagen.save(carpeta.filePath(nombre))) return false;
    for (const Marca& marca : marcas) Marcar(imagen, ventana, marca);
    return imagen.save(carpeta.filePath(conPartes));
}

// "ORD" has seven slots and "INT" has one, so the list in the picture is well filled.
tt::importer::OpcionesPlantilla Ejemplo() {
    return {{{"ORD", "Jornada ordinaria", "01/09/2024", "21/06/2025"},
             {"INT", "Jornada intensiva", "01/06/2025", "30/06/2025"}},
            {{"08:15-09:10", "ORD"},
             {"09:10-10:05", "ORD"},
             {"10:05-11:00", "ORD"},
             {"11:00-11:30 Recreo", "ORD"},
             {"11:30-12:25", "ORD"},
             {"12:25-13:20", "ORD"},
             {"13:20-14:15", "ORD"},
             {"08:00-09:00", "INT"}}};
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication aplicacion(argc, argv);
    // A wrong argument count exits with 2, which is distinct from the 1 used for a failed picture.
    if (argc != 2) {
        std::fprintf(stderr, "uso: app_screenshots <carpeta>\n");
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    if (!carpeta.mkpath(".")) return 1;

    tt::app::AnfitrionNativo anfitrion;
    tt::app::TMForm ventana(anfitrion);
    tt::app::ModeloPlantillas modelo(Ejemplo());
    tt::app::TPlantillas dialogo(modelo);

    // With &&, the dialog is pictured only if the main window's pictures were saved.
    const bool bien =
        Guardar(ventana, carpeta, "main-window.png", "main-window-parts.png",
                {{"BExportar", 1, true}, {"BImportar", 2, true}, {"BClose", 3, true},
                 {"Button1", 4, true}}) &&
        Guardar(dialogo, carpeta, "template-dialog.png", "template-dialog-parts.png",
                {{"ComboBoxPlantilla", 1, false}, {"LabelNombre", 2, false},
                 {"LabelPlanFec1", 3, false}, {"ListBox1", 4, false},
                 {"BitBtnContinuar", 5, true}});
    return bien ? 0 : 1;
}
