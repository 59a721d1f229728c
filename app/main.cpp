// Entry point of the program: the Qt application, then the application
// object's start-up, event loop and exit.
#include "app/CTavixApp.h"
#include "app/CommandLine.h"
#include "platform/win/QtTranslations.h"
#include "platform/win/QuitOnSignal.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // Answered before Qt starts: no display is needed to read the help.
    const std::string information = CommandLineInformation(argc, argv);
    if (!information.empty()) {
        std::fputs(information.c_str(), stdout);
        return 0;
    }
    AfxApplication qtApp(argc, argv);
    InstallQuitOnSignal(qtApp);
    InstallQtTranslations(qtApp);
    QApplication::setApplicationName(QStringLiteral("Pavonel"));
    QApplication::setOrganizationName(QStringLiteral("Tavix"));
    CTavixApp theApp;
    return AfxWinMain(theApp);
}
