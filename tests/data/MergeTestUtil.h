#pragma once
// The scene of the merge-source tests: the application state, a scratch
// folder with its data files, an in-memory keyring; and sources opened on
// them.
#include "data/CMergeDataSource.h"
#include "tests/common/FakeKeyring.h"
#include "tests/common/TestUtil.h"
#include "tests/text/TestAppState.h"

#include <QFile>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace merge_test {

inline CString Fixture(const char* name)
{
    return CString::FromQString(pavo_test::DataFile(QString("merge/") + name));
}

// The application state of a merge: the address book closed, .xls read as text.
struct MergeScene {
    MergeScene() : state(AppState()), scope(state) {}
    text_test::TestState state;
    text_test::ScopedState scope;
    pavo_test::ScratchDir dir;
    pavo_test::FakeKeyring keyring;

    CString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return CString::FromQString(dir.file(name));
    }
    // An SQLite data file from its SQL.
    CString Database(const char* name, const char* sql) const
    {
        const QString path = dir.file(name);
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return CString::FromQString(path);
    }
    CString Folder() const { return CString::FromQString(dir.path() + "/"); }
};

// A source opened and showing the values of its first record.
inline std::unique_ptr<CMergeDataSource> Opened(const CString& path, const CString& table, const CString& connect,
                                         int header = 1)
{
    auto source = std::make_unique<CMergeDataSource>(path, table, connect, header);
    if (!source->Open())
        return nullptr;
    source->ShowValues();
    return source;
}

inline std::vector<CString> Values(const CMergeDataSource& s)
{
    std::vector<CString> v;
    for (int i = 0; i < s.m_nFields; ++i)
        v.push_back(s.m_arrDisplay[CMergeDataSource::kReservedValues + i]);
    return v;
}

inline std::vector<CString> Names(const CMergeDataSource& s)
{
    std::vector<CString> v;
    for (int i = 0; i < s.m_nFields; ++i)
        v.push_back(s.m_arrFieldNames[CMergeDataSource::kReservedValues + i]);
    return v;
}

} // namespace merge_test
