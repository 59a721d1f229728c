#pragma once
// The files pavobase edits: SQLite vodevises, read and written with every
// value bound and every table or field name quoted, and Access files (.mdb,
// .accdb) read through the merge readers, which cannot write them.
#include "platform/db/CDbDatabase.h"

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

// Field types, numbered as the Access engine numbers them.
enum VodeviseFieldType : int {
    kFieldBoolean = 1,
    kFieldByte = 2,
    kFieldInteger = 3,
    kFieldLong = 4,
    kFieldCurrency = 5,
    kFieldSingle = 6,
    kFieldDouble = 7,
    kFieldDate = 8,
    kFieldText = 10,
    kFieldMemo = 12,
};

struct VodeviseFieldDef {
    QString name;
    int type = kFieldText;
    int length = 50; // text fields only
};

struct VodeviseField {
    QString name;
    int type = kFieldText;
};

// "name" with its quotes doubled: any name is one identifier.
QString QuoteSqlName(const QString& name);
// The text the views show of a value.
QString VariantToText(const CDbVariant& value);

class VodeviseStore {
public:
    VodeviseStore() = default;
    ~VodeviseStore();
    VodeviseStore(const VodeviseStore&) = delete;
    VodeviseStore& operator=(const VodeviseStore&) = delete;

    static bool IsAccessPath(const QString& path);

    // Creates a vodevise holding the table "Table" with these fields and no
    // record. It is written beside path and renamed over it once complete,
    // so a failure leaves an existing file as it was. allowEmptyText: text
    // fields accept the empty text.
    static bool Create(const QString& path, const std::vector<VodeviseFieldDef>& fields, bool allowEmptyText,
                       QString& error);

    bool Open(const QString& path, QString& error);
    void Close();
    bool IsOpen() const { return m_db != nullptr || m_readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    const QString& Path() const { return m_path; }
    // The user tables in the file's order.
    const QStringList& Tables() const { return m_tables; }

    // Reads a table: its fields, and its records in stored order.
    bool LoadTable(const QString& table, QString& error);
    const QString& Table() const { return m_table; }
    const std::vector<VodeviseField>& Fields() const { return m_fields; }
    int RecordCount() const { return int(m_rows.size()); }
    const QString& Text(int record, int field) const { return m_rows[size_t(record)][size_t(field)]; }
    const std::vector<QString>& Record(int record) const { return m_rows[size_t(record)]; }

    // Appends an empty record (all fields null).
    bool AddRecord(QString& error);
    // Writes the text into a field; a value the field refuses is not stored
    // and error says why.
    bool SetText(int record, int field, const QString& text, QString& error);
    bool DeleteRecord(int record, QString& error);

    // Copies every table of the open file into a new vodevise at path, in
    // one transaction, written beside it and renamed over it at the end.
    bool ExportTo(const QString& path, QString& error) const;

private:
    bool Exec(const QString& sql, QString& error);

    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    QString m_path;
    QStringList m_tables;
    QString m_table;
    std::vector<VodeviseField> m_fields;
    std::vector<QString> m_declared; // declared types (SQLite), for the copy
    std::vector<std::vector<QString>> m_rows;
    std::vector<long long> m_rowIds;
};
