// Every string id named in resources/StringIds.h has a text in the string
// table the program is built with, and no two names share a number (two
// branches taking the same free number showed one name the other's text).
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

TEST(StringIds, TheStringTableGivesEachNumberOneText)
{
    QFile table(QDir::cleanPath(pavo_test::DataFile("../../../resources/strings.txt")));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    QMap<uint, int> lines;
    int line = 0;
    const QRegularExpression entry(R"(^(\d+) )");
    for (const QByteArray& raw : table.readAll().split('\n')) {
        ++line;
        const QRegularExpressionMatch m = entry.match(QString::fromUtf8(raw));
        if (!m.hasMatch())
            continue;
        const uint number = m.captured(1).toUInt();
        EXPECT_FALSE(lines.contains(number)) << number << " on lines " << lines.value(number) << " and " << line;
        lines.insert(number, line);
    }
    EXPECT_GT(lines.size(), 50);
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
