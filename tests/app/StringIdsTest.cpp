// Every string id named in resources/StringIds.h has a text in the string
// table the program is built with.
#include "platform/afx/CString.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

TEST(StringIds, EveryNamedStringHasAText)
{
    // The data folder may not exist: clean the path before opening.
    QFile header(QDir::cleanPath(pavo_test::DataFile("../../../resources/StringIds.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression id(R"(\b(ID[SP]_\w+)\s*=\s*(\d+);)");
    int count = 0;
    for (auto it = id.globalMatch(text); it.hasNext(); ++count) {
        const QRegularExpressionMatch m = it.next();
        CString s;
        EXPECT_TRUE(s.LoadString(m.captured(2).toUInt()) && !s.IsEmpty()) << m.captured(1).toStdString();
    }
    EXPECT_GT(count, 50);
}
