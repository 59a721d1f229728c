// Plays another program holding the clipboard for the GUI tests: offers
// each (MIME type, text) pair of its arguments at once, as a spreadsheet
// offers its values both as text and as CSV, and ends when somebody else
// takes the clipboard.
//
//   clipoffer TYPE TEXT [TYPE TEXT ...]
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: clipoffer TYPE TEXT [TYPE TEXT ...]\n");
        return 2;
    }
    auto* data = new QMimeData;
    for (int i = 1; i + 1 < argc; i += 2)
        data->setData(QString::fromUtf8(argv[i]), QByteArray(argv[i + 1]));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return app.exec();
}
