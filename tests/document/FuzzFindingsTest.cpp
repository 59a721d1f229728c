// Every input a fuzz target found stays here as a regression case: the
// document reader must end each one in a complete read or a framework
// exception. The sanitizer build runs the same files through the fuzz target.
#include "document/CGzipMirrorFile.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString FindingsDir() { return pavo_test::DataFile("../fuzz/document"); }

// Reads the file as the fuzz target does; answers whether the reader
// refused it with a framework exception.
bool ReadFinding(const QString& path)
{
    CMessageBoxScript boxes;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("unreadable finding");
    QByteArray bytes = in.readAll();
    auto read = [](CFile& file) {
        CTavixDoc doc;
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 64);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
    };
    if (bytes.startsWith("\x1F\x8B")) {
        CGzipMirrorFile file;
        if (!file.Open(path.toUtf8().constData(), CFile::modeRead))
            return true;
        try {
            read(file);
        } catch (CException&) {
            file.Abort();
            return true;
        }
        file.Abort();
        return false;
    }
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    try {
        read(file);
    } catch (CException&) {
        return true;
    }
    return false;
}

} // namespace

TEST(FuzzFindings, EveryFindingEndsInAReadOrAFrameworkException)
{
    const QStringList names = QDir(FindingsDir()).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 4);
    for (const QString& name : names)
        EXPECT_NO_THROW(ReadFinding(FindingsDir() + '/' + name)) << name.toStdString();
}

TEST(FuzzFindings, AChildOffsetOutsideTheWorkAreaIsRefusedAsDamage)
{
    for (const char* name : {"child-offset-int-min-x.qvs", "child-offset-int-min-y.qvs"})
        EXPECT_TRUE(ReadFinding(FindingsDir() + '/' + name)) << name;
}
