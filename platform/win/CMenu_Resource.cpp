// Menu resources read from the program's menu files. A file holds menus,
// one line each of:
//   MENU <id>          starts a resource (a menu bar)
//   POPUP <text>       opens a drop-down, closed by END
//   SEPARATOR
//   <id> <text>        a command
//   END                closes the drop-down or the resource
// Texts are UTF-8 to the end of the line with the escapes \t and \\.
// Empty lines and lines starting with '#' are skipped.
#include "platform/win/CMenu.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QtDebug>

#include <vector>

namespace {

const char* const kFolder = ":/pavonel/menus/";

QString Unescape(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar c = text[++i];
            out += c == u't' ? QChar(u'\t') : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Reads the resource from the stream positioned after its MENU line.
bool ReadResource(QTextStream& in, QMenuBar* bar, const QString& file)
{
    std::vector<QWidget*> open{bar};
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QWidget* menu = open.back();
        if (line == u"END") {
            open.pop_back();
            if (open.empty())
                return true;
        } else if (line == u"SEPARATOR") {
            CMenu(menu).AppendMenu(MF_SEPARATOR);
        } else if (line.startsWith(u"POPUP ")) {
            auto* popup = new QMenu(Unescape(line.mid(6)), menu);
            menu->addAction(popup->menuAction());
            open.push_back(popup);
        } else {
            const qsizetype blank = line.indexOf(u' ');
            bool ok = false;
            const UINT id = blank > 0 ? line.left(blank).toUInt(&ok) : 0;
            if (!ok || id == 0) {
                qWarning() << "menu file" << file << ": line not understood:" << line;
                continue;
            }
            const CString text = CString::FromQString(Unescape(line.mid(blank + 1)));
            CMenu(menu).AppendMenu(MF_STRING, id, text);
        }
    }
    qWarning() << "menu file" << file << ": a resource has no END";
    return false;
}

} // namespace

CMenu CMenu::LoadMenu(UINT nIDResource)
{
    const QString wanted = QStringLiteral("MENU %1").arg(nIDResource);
    for (const QString& name : QDir(kFolder).entryList(QDir::Files, QDir::Name)) {
        QFile file(kFolder + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextStream in(&file);
        while (!in.atEnd()) {
            if (in.readLine().trimmed() != wanted)
                continue;
            auto* bar = new QMenuBar;
            if (ReadResource(in, bar, name))
                return CMenu(bar);
            delete bar;
            return CMenu();
        }
    }
    return CMenu();
}
