#pragma once
// A document whose questions are answered by the test, and small SQLite
// files written by the test.
#include "tests/common/TestUtil.h"
#include "vodevisetool/CPavobaseDoc.h"
#include "vodevisetool/Dialogs.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace pavobase_test {

class ScriptedUi : public PavobaseUi {
public:
    QStringList messages;
    QStringList offeredTables;
    QString tableChoice; // empty: cancel
    std::vector<VodeviseFieldDef> fields; // empty: cancel the wizard
    int newFields = 0;
    QString newPath;
    bool overwrite = false;
    QString importPath;

    void Message(const QString& text) override { messages << text; }
    bool ChooseTable(const QStringList& names, QString& chosen) override
    {
        offeredTables = names;
        chosen = tableChoice;
        return !chosen.isEmpty();
    }
    bool NewVodevise(int& count, QString& path, bool& replace) override
    {
        count = newFields;
        path = newPath;
        replace = overwrite;
        return !newPath.isEmpty();
    }
    bool DefineFields(int count, std::vector<VodeviseFieldDef>& defs) override
    {
        if (fields.empty() || int(fields.size()) != count)
            return false;
        defs = fields;
        return true;
    }
    QString ImportPath(const QString&) override { return importPath; }
};

// Runs SQL on a new or existing SQLite file.
inline void RunSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// One value of a file, as text ("<null>" for none).
// The Access databases the merge-source tests make (tests/data/data/merge).
inline QString AccessFixture(const char* name)
{
    return QDir::cleanPath(pavo_test::DataFile(QString("../data/merge/") + name));
}

inline QString QueryText(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    QString result = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                         ? QString("<null>")
                         : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        else
            result = "<none>";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

inline std::vector<VodeviseFieldDef> ThreeFields()
{
    return {{"Nom", kFieldText, 30}, {"Ville", kFieldText, 40}, {"Age", kFieldLong, 0}};
}

// A vodevise of five records "r1".."r5" in one text field and a number.
inline void FiveRecords(const QString& path)
{
    RunSql(path, "CREATE TABLE \"Table\" (Nom TEXT, Age INTEGER);"
                 "INSERT INTO \"Table\" VALUES ('r1', 1), ('r2', 2), ('r3', 3), ('r4', 4), ('r5', 5);");
}

} // namespace pavobase_test
