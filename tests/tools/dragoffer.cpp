// Plays a file browser for the GUI tests: a small window which, pressed,
// drags the given file's URL offering copy, move and link, the given one
// proposed. Prints the action the drop target chose ("copy", "move",
// "link" or "none") and ends.
//
//   dragoffer FILE copy|move|link
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class Source : public QWidget {
public:
    Source(QUrl url, Qt::DropAction proposed) : m_url(std::move(url)), m_proposed(proposed)
    {
        setWindowTitle(QStringLiteral("dragoffer"));
        setFixedSize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({m_url});
        drag->setMimeData(data);
        const Qt::DropAction done =
            drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, m_proposed);
        const char* name = done == Qt::CopyAction ? "copy"
                           : done == Qt::MoveAction ? "move"
                           : done == Qt::LinkAction ? "link"
                                                    : "none";
        std::printf("%s\n", name);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

private:
    QUrl m_url;
    Qt::DropAction m_proposed;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dragoffer FILE copy|move|link\n");
        return 2;
    }
    const Qt::DropAction proposed = std::strcmp(argv[2], "move") == 0   ? Qt::MoveAction
                                    : std::strcmp(argv[2], "link") == 0 ? Qt::LinkAction
                                                                        : Qt::CopyAction;
    Source source(QUrl::fromLocalFile(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()), proposed);
    source.move(1100, 40);
    source.show();
    return app.exec();
}
