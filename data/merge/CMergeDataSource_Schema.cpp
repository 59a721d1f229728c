// The schema.ini of a text source. It describes the file to the text reader
// (separator, header line, column names) and is written in the source's own
// temporary folder: a schema.ini beside the user's data is never touched.
#include "data/CMergeDataSource.h"

#include "document/CUserServices.h"
#include "platform/db/DbStaging.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

void CMergeDataSource::WriteSchemaIni()
{
    if (!m_pSchemaDir) {
        m_pSchemaDir = std::make_unique<QTemporaryDir>();
        if (!m_pSchemaDir->isValid())
            return; // the reader then keeps its defaults
    }
    CString name = m_strTable;
    const int hash = name.ReverseFind('#');
    if (hash >= 0)
        name.SetAt(hash, '.');
    CString text = "[" + name + "]\r\n";
    if (m_chSeparator == '\t')
        text += "Format=TabDelimited\r\n";
    else if (m_chSeparator == ',')
        text += "Format=CSVDelimited\r\n";
    else
        text += CString("Format=Delimited(") + m_chSeparator + ")\r\n";
    text += m_bColNameHeader ? "ColNameHeader=True\r\n" : "ColNameHeader=False\r\n";
    text += "CharacterSet=ANSI\r\n";
    if (m_pStaging)
        for (int i = 0; i < m_nFields && kReservedValues + i < m_arrFieldNames.GetSize(); ++i) {
            CString field = m_arrFieldNames[kReservedValues + i];
            field.Replace('"', '\'');
            CString line;
            line.Format("Col%d=\"%s\" Text\r\n", i + 1, field.GetString());
            text += line;
        }
    QFile file(m_pSchemaDir->filePath("schema.ini"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.GetString(), text.GetLength());
}

// --- Statements and schema changes ---------------------------------------------------
// Only the program's own SQLite files are written: the staged copies of the
// other kinds are read-only views of files that are never changed.

bool CMergeDataSource::ExecuteSql(const CString& sql, int bReportError)
{
    return ExecuteSql(sql, {}, bReportError);
}

bool CMergeDataSource::ExecuteSql(const CString& sql, const std::vector<CDbVariant>& values, int bReportError)
{
    if (m_kind != Kind::Sqlite || !m_pStaging)
        return false;
    CString error;
    if (m_pStaging->Execute(sql.ToUtf8(), values, CDbStaging::Access::Write, CString(), error))
        return true;
    if (bReportError)
        UserServices().ShowMessage(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CMergeDataSource::ExecuteSqlRows(const CString& sql, const std::vector<std::vector<CDbVariant>>& rows,
                                      CString& error)
{
    if (m_kind != Kind::Sqlite || !m_pStaging) {
        error = CString::FromUtf8("Cette source de données ne peut pas être modifiée.");
        return false;
    }
    return m_pStaging->ExecuteEach(sql.ToUtf8(), rows, error);
}

int CMergeDataSource::ChangeSchema(const std::string& statement)
{
    const CString filter = m_strFilter;
    CString error;
    const bool done = m_pStaging->Execute(statement, {}, CDbStaging::Access::Alter, m_strTable, error);
    if (!done)
        UserServices().ShowMessage(error, MB_OK | MB_ICONEXCLAMATION);
    CloseData();
    if (!Open())
        return 2;
    Requery(filter);
    return done ? 1 : 0;
}

int CMergeDataSource::AddColumn(const CString& name, const CString& type)
{
    if (m_kind != Kind::Sqlite || !m_pStaging)
        return 0;
    CString kind = type;
    kind.MakeUpper();
    static const char* const kTypes[] = {"TEXT", "INTEGER", "REAL", "NUMERIC", "BOOLEAN", "DATE", "CURRENCY"};
    if (std::none_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return kind == t; })) {
        CString message;
        AfxFormatString1(message, IDS_COLUMN_TYPE_REFUSED, type);
        UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return ChangeSchema("ALTER TABLE " + CDbStaging::QuoteIdentifier(m_strTable) + " ADD COLUMN " +
                        CDbStaging::QuoteIdentifier(name) + " " + kind.str() + ";");
}

int CMergeDataSource::DropColumn(int field)
{
    if (m_kind != Kind::Sqlite || !m_pStaging || field < 0 || field >= m_nFields)
        return 0;
    return ChangeSchema("ALTER TABLE " + CDbStaging::QuoteIdentifier(m_strTable) + " DROP COLUMN " +
                        CDbStaging::QuoteIdentifier(m_arrFieldNames[kReservedValues + field]) + ";");
}
