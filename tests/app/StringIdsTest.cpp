// Every string id named in resources/StringIds.h has a text in the string
// table the program is built with, and no two names or texts share a number
// (two branches taking the same free number showed one name the other's text).
#include "platform/afx/CString.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

TEST(StringIds, EveryNamedStringHasAText)
{
    // The data folder may not exist: clean the path before opening.
    QFile header(QDir::cleanPath(pavo_test::DataFile("../../../resources/StringIds.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression id(R"(\b(ID[SP]_\w+)\s*=\s*(\d+);)");
    int count = 0;
    QMap<uint, QString> names;
    for (auto it = id.globalMatch(text); it.hasNext(); ++count) {
        const QRegularExpressionMatch m = it.next();
        CString s;
        const uint number = m.captured(2).toUInt();
        EXPECT_TRUE(s.LoadString(number) && !s.IsEmpty()) << m.captured(1).toStdString();
        EXPECT_FALSE(names.contains(number))
            << m.captured(1).toStdString() << " and " << names.value(number).toStdString() << " share " << number;
        names.insert(number, m.captured(1));
    }
    EXPECT_GT(count, 50);
}

// The platform's table and the program's are looked up as one: a number in
// both showed the program's text where the platform meant its own (the
// scanner's "Annuler" read as a message about OLE objects).
TEST(StringIds, TheStringTablesGiveEachNumberOneText)
{
    QMap<uint, QString> lines;
    const QRegularExpression entry(R"(^(\d+) )");
    for (const char* name : {"resources/strings.txt", "platform/afx/AfxStrings.txt"}) {
        QFile table(QDir::cleanPath(pavo_test::DataFile(QString("../../../") + name)));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << name;
        int line = 0, texts = 0;
        for (const QByteArray& raw : table.readAll().split('\n')) {
            ++line;
            const QRegularExpressionMatch m = entry.match(QString::fromUtf8(raw));
            if (!m.hasMatch())
                continue;
            ++texts;
            const uint number = m.captured(1).toUInt();
            const QString where = QString("%1:%2").arg(name).arg(line);
            EXPECT_FALSE(lines.contains(number))
                << number << " at " << lines.value(number).toStdString() << " and " << where.toStdString();
            lines.insert(number, where);
        }
        EXPECT_GT(texts, 20) << name;
    }
}

// A text elides with one kind of apostrophe: "l’ombre et de l'extrusion"
// read as two different marks side by side.
TEST(StringIds, ATextElidesWithOneKindOfApostrophe)
{
    const QRegularExpression straight(R"(\w'\w)", QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpression curly(QStringLiteral("\\w\u2019\\w"), QRegularExpression::UseUnicodePropertiesOption);
    for (const char* name : {"strings.txt", "menus.txt"}) {
        QFile file(QDir::cleanPath(pavo_test::DataFile(QString("../../../resources/") + name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        int texts = 0;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            ++texts;
            EXPECT_FALSE(line.contains(straight) && line.contains(curly)) << name << ": " << line.toStdString();
        }
        EXPECT_GT(texts, 50) << name;
    }
}
