// Entry point of the program. The application object takes over once the
// main frame exists; until then a plain window says so.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/win/QuitOnSignal.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallQuitOnSignal(app);
    QApplication::setApplicationName(QStringLiteral("Pavonel"));
    QApplication::setOrganizationName(QStringLiteral("Tavix"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pavonel"));
    auto* label = new QLabel(QStringLiteral("Pavonel est en cours de construction : "
                                            "aucune fenêtre de document n'est encore disponible."));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
