// pavobase: the companion program that creates and edits vodevises.
#include "vodevisetool/PavobaseApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("pavobase");
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return RunPavobase(arguments, qEnvironmentVariableIsEmpty("PAVOBASE_NO_SPLASH"));
}
