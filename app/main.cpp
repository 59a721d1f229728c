// Entry point of the program: the Qt application, then the application
// object's start-up, event loop and exit.
#include "app/CTavixApp.h"
#include "platform/win/QtTranslations.h"
#include "platform/win/QuitOnSignal.h"

int main(int argc, char** argv)
{
    AfxApplication qtApp(argc, argv);
    InstallQuitOnSignal(qtApp);
    InstallQtTranslations(qtApp);
    QApplication::setApplicationName(QStringLiteral("Pavonel"));
    QApplication::setOrganizationName(QStringLiteral("Tavix"));
    CTavixApp theApp;
    return AfxWinMain(theApp);
}
