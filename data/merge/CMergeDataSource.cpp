// The merge data source: kinds of file, construction, opening and the
// lists of tables and fields.
#include "data/CMergeDataSource.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "platform/db/DbStaging.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/Keyring.h"
#include "resources/StringIds.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Error numbers of the reader's box, as the data engine numbers them.
constexpr int kErrFileNotFound = 3024;
constexpr int kErrBadFormat = 3343;

// The dot counts only after the last slash, so "/data.d/list" has no extension and gives an empty
// text. Lower case lets KindOf and the other callers compare plainly: "/a/List.XLS" gives "xls".
CString ExtensionOf(const CString& path)
{
    const int dot = path.ReverseFind('.');
    const int slash = path.ReverseFind('/');
    CString ext = dot > slash ? path.Mid(dot + 1) : CString();
    ext.MakeLower();
    return ext;
}

// Missing settings count as yes, so a workbook is read as text unless the settings hold a value
// other than 1.
bool XlsAsText()
{
    const std::optional<ModelSettings> settings = AppState().GetSettings();
    return !settings || settings->xlsToCsv == 1;
}

// The file of a text source: its folder and its table with '#' back to '.'.
CString TextFileName(const CString& table)
{
    CString name = table;
    // Only the last '#' is turned back, the reverse of what GetTableNames does to the last dot:
    // "a#b#csv" gives "a#b.csv". A name without '#' comes back unchanged.
    const int hash = name.ReverseFind('#');
    if (hash >= 0)
        name.SetAt(hash, '.');
    return name;
}

bool FileExists(const CString& path) { return QFileInfo::exists(QString::fromStdString(path.ToUtf8())); }

// The keyring keeps a file's password under its absolute path.
CString KeyringKey(const CString& path) { return CString::FromQString(QFileInfo(path.ToQString()).absoluteFilePath()); }

// An Access file protected by a password: the keyring's password for the
// file, else the user's, asked again until it is the one the file's header
// holds (mdbtools itself never asks). False for an encrypted file or when
// the user cancels; a header that cannot be read is left to the reader.
bool UnlockAccessFile(const CString& path)
{
    DbAccessHeader header;
    CString error;
    if (!ReadAccessHeader(path, header, error))
        return true;
    // Tested before the password: an encrypted file is refused with a message, and the user is not
    // asked for anything.
    if (header.encrypted) {
        CString message;
        AfxFormatString1(message, IDS_DATA_FILE_ENCRYPTED, path);
        UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (header.password.IsEmpty())
        return true;
    const CString key = KeyringKey(path);
    CString password;
    // The stored password is checked against the header as well. One that no longer matches falls
    // through to the question below, and the right answer then replaces it in the keyring.
    if (Keyring().Lookup(key, password) && password == header.password)
        return true;
    // Ends only with a matching password or a cancel. The text is emptied before each question, so
    // neither a stale keyring entry nor the last wrong answer is handed to the dialog.
    for (;;) {
        password.Empty();
        if (!UserServices().AskPassword(password))
            return false;
        if (password == header.password) {
            Keyring().Store(key, password);
            return true;
        }
    }
}

} // namespace

// The number follows the text after three spaces, as in "text   (3343)". The text is passed as an
// argument and not as the format, so a '%' inside it does no harm.
void ShowDaoException(const CString& text, int number)
{
    CString message;
    message.Format("%s   (%d)", text.GetString(), number);
    UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
}

CMergeDataSource::CMergeDataSource() = default;

// Sets up the source without reading any record; Open does that, and GetFieldNames reads the
// columns alone. m_nRecords = -1 marks a source that must not be opened, and both methods test it
// before anything else.
CMergeDataSource::CMergeDataSource(const CString& path, const CString& table, const CString& connect,
                                   int bColNameHeader)
    : m_bColNameHeader(bColNameHeader)
{
    // A workbook read as the text of its cells: no file is written, the
    // worksheet has only to be there.
    if (connect == "Excel 8.0;" && XlsAsText()) {
        CStringArray sheets;
        CString error;
        bool found = false;
        if (ListXlsSheets(path, sheets, error)) {
            for (INT_PTR i = 0; i < sheets.GetSize() && !found; ++i)
                found = sheets[i] == table;
            // A table that is no sheet's name may be a sheet number counted from 1: "2" is
            // accepted when the workbook has at least two sheets. Names are tried first, so a
            // sheet really called "2" wins.
            int n = 0;
            if (!found && std::sscanf(table, "%d", &n) == 1)
                found = n >= 1 && n <= sheets.GetSize();
        }
        // A missing file is not refused here: it passes on to Open, which can then report
        // kErrFileNotFound. Only a workbook that exists without the wanted sheet gets the -1 mark,
        // and Open refuses that one without a message.
        if (!found && FileExists(path)) {
            m_nRecords = -1;
            m_bTempCsv = 0;
            return;
        }
        m_bTempCsv = 1;
    }
    m_strVodevise = path;
    m_strTable = table;
    m_strConnect = connect;
    m_nRecords = 0;
    const CString ext = ExtensionOf(path);
    // The provider also decides later behaviour. With 0, DisplayText goes through VariantToString
    // and FindRecord searches by SQL; with 1 or 2, DisplayText formats values itself and
    // FindRecord walks the selected records.
    m_nProvider = ext == "accdb" ? 1 : ext == "xlsx" ? 2 : 0;
    if (connect.Find("Text;") >= 0) {
        m_kind = Kind::Text;
        // The separator is the character right after "Text;": "Text;," gives ',' and a bare
        // "Text;" gives ';'. From here on it lives in m_chSeparator, and the stored connect text
        // is cut back to "Text;".
        m_chSeparator = connect == "Text;" || connect.GetLength() < 6 ? ';' : connect[5];
        m_strConnect = "Text;";
        // Needed before any ReadTable, which takes its options from schema.ini. GetFieldNames
        // calls ReadTable without Open, so the file cannot wait until then.
        WriteSchemaIni();
    } else {
        m_kind = KindOf(path);
    }
}

CMergeDataSource::~CMergeDataSource()
{
    CloseData();
    delete[] m_pSelection;
    // "/A" keeps the generated schema.ini for inspection.
    if (m_pSchemaDir)
        m_pSchemaDir->setAutoRemove(!AppState().IsAdvancedMode());
}

// Judges by the extension alone, not by the contents. None makes ReadTable fail with the unknown
// format text.
CMergeDataSource::Kind CMergeDataSource::KindOf(const CString& path)
{
    const CString ext = ExtensionOf(path);
    if (ext == "txt" || ext == "csv")
        return Kind::Text;
    if (ext == "xls")
        return Kind::Xls;
    if (ext == "xlsx")
        return Kind::Xlsx;
    if (ext == "mdb" || ext == "accdb")
        return Kind::Access;
    if (ext == "sqlite")
        return Kind::Sqlite;
    return Kind::None;
}

// Drops the data but keeps the columns, the filter text, the selection and m_nRecords. Open relies
// on this: it calls CloseData first and still finds the -1 mark afterwards.
void CMergeDataSource::CloseData()
{
    m_readNotes.clear();
    m_pStaging.reset();
    m_rowIds.clear();
}

// Reads the whole table into memory for every kind except Sqlite, which the callers open directly.
// When it fails with *notFound set, the caller stays silent; otherwise error holds the text to
// show. notFound must not be null.
bool CMergeDataSource::ReadTable(DbTable& table, CString& error, bool* notFound) const
{
    *notFound = false;
    switch (m_kind) {
    case Kind::Text: {
        const CString file = TextFileName(m_strTable);
        std::string ini;
        CString iniError;
        DbTextOptions options;
        // If schema.ini cannot be read, the options keep their defaults and the file is still
        // read.
        if (ReadWholeFile(GetSchemaFolder() + "schema.ini", ini, iniError))
            options = ParseSchemaIni(ini, file);
        // For a text source m_strVodevise is the folder with its closing slash and m_strTable the
        // file, so the two are simply joined.
        if (!FileExists(m_strVodevise + file)) {
            error = CString::FromUtf8("Le fichier ") + m_strVodevise + file + CString::FromUtf8(" est introuvable.");
            return false;
        }
        return ReadDelimitedTextFile(m_strVodevise + file, options, table, error);
    }
    case Kind::Xls: return ReadXlsSheet(m_strVodevise, m_strTable, m_bTempCsv != 0, table, error, notFound);
    case Kind::Xlsx: return ReadXlsxSheet(m_strVodevise, m_strTable, table, error, notFound);
    case Kind::Access:
        if (!UnlockAccessFile(m_strVodevise)) {
            *notFound = true; // told already, or cancelled: no reader's box
            return false;
        }
        return ReadAccessTable(m_strVodevise, m_strTable, table, error, notFound);
    default: error.LoadString(IDS_UNKNOWN_FORMAT); return false;
    }
}

// Reads into locals and hands them to the members only once everything has succeeded. The old data
// is closed first, so after a failed read the source has no staging, though its former columns and
// field names remain.
bool CMergeDataSource::Open()
{
    CloseData();
    if (m_nRecords == -1)
        return false;
    CString error;
    auto staging = std::make_unique<CDbStaging>();
    std::vector<DbColumn> columns;
    std::vector<CString> notes;
    // Chosen before the reading, whose error text carries no number: 3343 when the file is there
    // but fails, 3024 when it is missing.
    const int code = FileExists(m_kind == Kind::Text ? m_strVodevise + TextFileName(m_strTable) : m_strVodevise)
                         ? kErrBadFormat
                         : kErrFileNotFound;
    // A Sqlite file is queried where it is. The other kinds are first staged in a database in
    // memory, so that RunQuery and FindRecord can use the same SQL for both.
    if (m_kind == Kind::Sqlite) {
        if (!staging->OpenFile(m_strVodevise, error)) {
            ShowDaoException(error, code);
            return false;
        }
        if (!staging->ReadColumns(m_strTable, columns, error) || columns.empty())
            return false; // no such table: no message
    } else {
        DbTable table;
        bool notFound = false;
        if (!ReadTable(table, error, &notFound)) {
            if (!notFound)
                ShowDaoException(error, code);
            return false;
        }
        if (table.columns.empty())
            return false;
        // Staging must come before the columns are moved out of the table below, because Stage
        // still needs them.
        if (!staging->OpenMemory(error) || !staging->Stage(m_strTable, table, error)) {
            ShowDaoException(error, code);
            return false;
        }
        columns = std::move(table.columns);
        notes = std::move(table.notes);
    }
    m_pStaging = std::move(staging);
    m_columns = std::move(columns);
    m_readNotes = std::move(notes);
    m_nFields = int(m_columns.size());
    // Clearing the flags lets the box for an unsupported kind appear once more per field after
    // each opening.
    m_reported.assign(m_columns.size(), false);
    m_arrFieldNames.RemoveAll();
    // Field i sits in slot kReservedValues + i of both arrays. The slots before it are not fields:
    // display slot 0 is for the record number and slot 1 for the record count.
    m_arrFieldNames.SetSize(m_nFields + kReservedValues);
    m_arrDisplay.RemoveAll();
    m_arrDisplay.SetSize(m_nFields + kReservedValues);
    for (int i = 0; i < m_nFields; ++i)
        m_arrFieldNames.SetAt(kReservedValues + i, m_columns[size_t(i)].name);
    // Builds the markers from the names just stored, so it must follow them. It also sets display
    // mode 1, which keeps the Requery below from replacing the markers with values.
    ShowFieldMarkers();
    if (m_kind == Kind::Text)
        WriteSchemaIni(); // now with the column names

    // The empty text drops any filter set earlier; only "REINIT" would keep it. False also covers
    // a query that gives no record.
    if (!Requery(CString())) {
        if (AppState().GetViewSuspended() == 2)
            return true; // the address book keeps an empty source open
        AfxMessageBox(IDS_NO_RECORDS, MB_OK | MB_ICONEXCLAMATION);
        CloseData();
        return false;
    }
    return true;
}

CString CMergeDataSource::GetSchemaFolder() const
{
    return m_pSchemaDir ? CString::FromQString(m_pSchemaDir->path()) + "/" : CString();
}

// On entry path is the chosen file; connect and table are filled in. False is not always an error:
// with several tables, names is filled, table stays empty and the caller has to choose one. names
// may be null.
bool CMergeDataSource::GetTableNames(CString& connect, CString& path, CString& table, CStringArray* names)
{
    table.Empty();
    const CString ext = ExtensionOf(path);
    CStringArray found;
    CString error;
    bool listed = true;
    if (ext == "txt" || ext == "csv") {
        connect = "Text;";
        const int slash = path.ReverseFind('/');
        table = path.Mid(slash + 1);
        // "/home/data/list.csv" ends up as path "/home/data/" and table "list#csv"; with choice 1,
        // connect is "Text;,". The table must be cut out before path is shortened.
        path = path.Left(slash + 1);
        int choice = 0;
        CString other;
        if (!UserServices().ChooseTextSeparator(choice, other))
            return false;
        connect += choice == 0 ? CString('\t') : choice == 1 ? CString(',') : other;
        const int dot = table.ReverseFind('.');
        if (dot >= 0)
            table.SetAt(dot, '#');
        return true;
    }
    if (ext == "xls") {
        connect = "Excel 8.0;";
        listed = ListXlsSheets(path, found, error);
    } else if (ext == "xlsx") {
        connect.Empty();
        listed = ListXlsxSheets(path, found, error);
    } else if (ext == "mdb" || ext == "accdb") {
        // The password goes to the keyring, never into the connect string
        // that the document's link stores.
        connect.Empty();
        if (!UnlockAccessFile(path))
            return false;
        listed = ListAccessTables(path, found, error);
    } else if (ext == "sqlite") {
        connect.Empty();
        listed = CDbStaging::ListTables(path, found, error);
    } else {
        AfxMessageBox(IDS_UNKNOWN_FORMAT, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!listed) {
        ShowDaoException(error, FileExists(path) ? kErrBadFormat : kErrFileNotFound);
        return false;
    }
    if (names)
        names->Append(found);
    // A single table is taken without asking.
    if (found.GetSize() == 1)
        table = found[0];
    return !table.IsEmpty();
}

// Checks a link's connect text before it is used. Accepted are an empty text, "Excel 8.0;",
// "Text;" with at most one separator, and ";PWD=" with a password, which is then removed. Anything
// else is refused.
bool CMergeDataSource::AcceptLinkConnect(CString& connect, const CString& path)
{
    if (connect.IsEmpty() || connect == "Excel 8.0;")
        return true;
    if (connect.Left(5) == "Text;") {
        if (connect.GetLength() == 5)
            return true;
        const char separator = connect[5];
        // Exactly one character may follow: "Text;;" passes and "Text;ab" does not. A quote or a
        // line end is refused because it already has its own meaning in delimited text.
        return connect.GetLength() == 6 && separator != '"' && separator != '\r' && separator != '\n';
    }
    if (connect.Left(5) != ";PWD=")
        return false;
    // An older link's password in the clear goes to the keyring when it is
    // the file's; one the system protected cannot be read here and is asked
    // again at the opening. Either way the link keeps no password.
    const CString password = connect.Mid(5);
    connect.Empty();
    DbAccessHeader header;
    CString error;
    if (!password.IsEmpty() && ReadAccessHeader(path, header, error) && header.password == password)
        Keyring().Store(KeyringKey(path), password);
    return true;
}

// Uses a temporary source and does not stage or query anything, but except for Sqlite the whole
// table is read. Read errors give false without a box, though an Access file may still ask for its
// password. Names are added to what the array already holds.
bool CMergeDataSource::GetFieldNames(const CString& connect, const CString& path, const CString& table,
                                     CStringArray* names)
{
    CMergeDataSource source(path, table, connect, 1);
    if (source.m_nRecords == -1)
        return false;
    CString error;
    std::vector<DbColumn> columns;
    if (source.m_kind == Kind::Sqlite) {
        CDbStaging db;
        if (!db.OpenFile(path, error) || !db.ReadColumns(table, columns, error))
            return false;
    } else {
        DbTable data;
        bool notFound = false;
        if (!source.ReadTable(data, error, &notFound))
            return false;
        columns = std::move(data.columns);
    }
    if (names)
        for (const DbColumn& c : columns)
            names->Add(c.name);
    return true;
}
