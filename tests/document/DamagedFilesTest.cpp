// Damage to the tests' own documents, where the structure lies: every byte
// of the first 256 changed, and a 64-byte block zeroed at 20 places. The
// program either refuses the file with a message or reads it as the same
// number of pages and objects: never an empty document, nor one with fewer
// objects without a word, which a save would then write over the whole one.
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace pavo_test;

namespace {

struct Counts {
    int pages = 0;
    int objects = 0;
    bool operator==(const Counts&) const = default;
};

struct Opening {
    std::optional<Counts> read; // empty when refused
    int messages = 0;
};

Opening Open(const QString& path)
{
    CMessageBoxScript boxes;
    CTavixDoc doc;
    Opening result;
    if (doc.OnOpenDocument(CString::FromQString(path))) {
        Counts counts;
        for (POSITION pos = doc.m_pages.GetHeadPosition(); pos;) {
            CPage* page = doc.m_pages.GetNext(pos);
            ++counts.pages;
            for (POSITION child = page->GetFirstChildPosition(nullptr); child;) {
                page->GetNextChild(&child);
                ++counts.objects;
            }
        }
        result.read = counts;
    }
    result.messages = boxes.Count();
    return result;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The documents of the tests' data that open whole.
QStringList Documents()
{
    QStringList found;
    QDirIterator it(DataFile(".."), {"*.qvs", "*.qvt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

} // namespace

TEST(DamagedFiles, AreRefusedWithAMessageOrReadWhole)
{
    // Without an application: damaged font names would ask for a substitute.
    ScratchDir dir;
    const QString copy = dir.file("copie.qvs");
    int documents = 0;
    for (const QString& path : Documents()) {
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray whole = in.readAll();
        const Opening intact = Open(path);
        if (!intact.read)
            continue; // refused already (a newer version, a fuzz finding)
        ++documents;
        const std::string name = QDir(DataFile("..")).relativeFilePath(path).toStdString();
        auto check = [&](const QByteArray& damaged, const std::string& what) {
            ASSERT_TRUE(Write(copy, damaged));
            const Opening opened = Open(copy);
            if (!opened.read)
                EXPECT_GE(opened.messages, 1) << name << ", " << what << ": refused without a word";
            else if (opened.read->pages == intact.read->pages && opened.read->objects < intact.read->objects &&
                     opened.read->objects > 0)
                // Objects of no size are left out (older files hold some): said.
                EXPECT_GT(opened.messages, intact.messages) << name << ", " << what << ": objects left out unsaid";
            else
                EXPECT_TRUE(*opened.read == *intact.read)
                    << name << ", " << what << ": read as " << opened.read->pages << " pages and "
                    << opened.read->objects << " objects instead of " << intact.read->pages << " and "
                    << intact.read->objects;
        };
        const int head = int(std::min<qsizetype>(whole.size(), 256));
        for (int i = 0; i < head; ++i)
            for (const char flip : {char(0xFF), char(0x01)}) {
                QByteArray damaged = whole;
                damaged[i] = char(damaged[i] ^ flip);
                check(damaged, "byte " + std::to_string(i) + " ^ " + std::to_string(int(BYTE(flip))));
            }
        for (int k = 0; k < 20; ++k) {
            const qsizetype at = whole.size() <= 64 ? 0 : (whole.size() - 64) * k / 19;
            QByteArray damaged = whole;
            for (qsizetype i = at; i < std::min(at + 64, whole.size()); ++i)
                damaged[i] = 0;
            if (damaged != whole)
                check(damaged, "64 bytes zeroed at " + std::to_string(at));
        }
    }
    EXPECT_GE(documents, 10) << "the documents of the tests' data were not found";
}
