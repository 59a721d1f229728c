/*
 * Starts the companion program: it parses the arguments, optionally shows a splash picture, reads
 * the data folder from the main program's profile, then builds the document and its frame. A file
 * named on the command line is opened or created before the window appears, and a failure there
 * ends the program with 255. Otherwise the Qt event loop runs until the program quits.
 */
#include "vodevisetool/PavobaseApp.h"

#include "platform/win/CProfileStore.h"
#include "vodevisetool/CMainFrame.h"
#include "vodevisetool/CPavobaseDoc.h"
#include "vodevisetool/Dialogs.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QThread>
#include <cstdio>

// Expects the arguments without the program name, which would be taken for the file. The file must
// come before the switch: "a.sqlite -n 3" creates three fields, while "-n 3 a.sqlite" reads the
// name as a count, gets 0 and is bad.
PavobaseCommandLine ParsePavobaseCommandLine(const QStringList& arguments)
{
    PavobaseCommandLine result;
    bool counting = false, counted = false;
    for (const QString& arg : arguments) {
        // After the switch every argument is read as the count, so the last one wins.
        if (counting) {
            bool ok = false;
            const int n = arg.toInt(&ok);
            result.newFields = ok ? n : 0;
            counted = true;
            continue;
        }
        // "/n" is a switch, "/home/..." a path.
        const bool slashSwitch = arg.startsWith('/') && arg.count('/') == 1 && !arg.contains('.');
        if (arg.size() >= 2 && (arg[0] == '-' || slashSwitch) && arg[1] == 'n') {
            result.create = true;
            counting = true;
            continue;
        }
        // Other switches are the framework's and ignored; a plain argument is
        // the file.
        if (arg.startsWith('-'))
            continue;
        result.path = arg;
    }
    // Checked only for creation; without the switch an empty path is fine and starts with no file.
    if (result.create && (!counted || result.newFields < 1 || result.newFields > 100 || result.path.isEmpty()))
        result.bad = true;
    return result;
}

const char* PavobaseUsage()
{
    return "Usage: pavobase [VODEVISE [-n|/n NUMBER-OF-FIELDS]]\n"
           "  VODEVISE alone opens it; with -n (or /n) and a number from 1 to 100 a new vodevise\n"
           "  with that many fields is created there through the field wizard.\n";
}

QString MainProgramProfilePath()
{
    return CProfileStore::UserProfilePath("Tavix", "Pavonel Brisko Direvizare 5");
}

QString PavobaseProfilePath() { return CProfileStore::UserProfilePath("Tavix", "Pavonel Data Manager"); }

QString ReadDataPath(const CProfileStore& mainProfile)
{
    QString path = mainProfile.GetProfileString("Defaults", "DataPath", "").ToQString();
    if (path.isEmpty())
        path = QDir::homePath();
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

namespace {

QPixmap PaSplashPicture()
{
    QPixmap picture(480, 320);
    picture.fill(QColor(255, 255, 15));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // A one-pixel outline extends one pixel beyond the given size, so 479 by 319 just fits the 480
    // by 320 picture.
    painter.drawRect(0, 0, 479, 319);
    QFont font = painter.font();
    font.setPointSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, "Pavonel Data Manager");
    return picture;
}

} // namespace

// Outside any namespace, as the resources' set-up function is.
static void InitPavobaseResources() { Q_INIT_RESOURCE(pavobase); }

// Drawn at the sizes a window system asks for, without an icon plug-in.
QIcon PavobaseIcon()
{
    // The picture lives in a static library: its resources are set up here,
    // or the linker may leave them out.
    InitPavobaseResources();
    QSvgRenderer svg(QStringLiteral(":/pavobase/pavobase.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Needs an existing QApplication, since icons and pixmaps are made at once.
int RunPavobase(const QStringList& arguments, bool splash)
{
    // The window's icon, the About box's and the one the desktop entry names.
    QApplication::setWindowIcon(PavobaseIcon());
    const PavobaseCommandLine command = ParsePavobaseCommandLine(arguments);
    if (command.bad) {
        std::fputs(PavobaseUsage(), stderr);
        return 255;
    }
    std::unique_ptr<QSplashScreen> splashWindow;
    if (splash) {
        splashWindow = std::make_unique<QSplashScreen>(PaSplashPicture());
        splashWindow->show();
        QElapsedTimer shown;
        shown.start();
        // The event loop is not running yet, so events are processed by hand to get the splash
        // painted. The short sleep spares the processor during that second.
        while (shown.elapsed() < 1000) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    }
    CProfileStore mainProfile(MainProgramProfilePath());
    // Set before any dialog can copy it as the proposed folder.
    PavobaseDataPath() = ReadDataPath(mainProfile);
    CProfileStore settings(PavobaseProfilePath());
    CPavobaseDoc doc;
    // Declared after the document and settings, so it is destroyed first and its pointers stay
    // valid.
    CMainFrame frame(&doc, &settings);
    splashWindow.reset();
    if (command.create) {
        // A cancelled wizard also ends here, before the main window is shown.
        if (!doc.CreateVodeviseAt(command.path, command.newFields))
            return 255;
    } else if (!command.path.isEmpty()) {
        if (!frame.OpenVodevise(command.path))
            return 255;
    }
    frame.show();
    return QApplication::exec();
}
