#pragma once
// Readers of the files a mail merge takes its records from. Each reads one
// table of one kind of file into memory, with the file's columns, their
// order and their value kinds; the merge source then stages it in SQLite
// (DbStaging.h). Every reader treats the file as untrusted: counts, lengths,
// indexes and sizes are checked against the limits below, and a file that
// breaks them fails with a French message, never with a crash or a huge
// allocation.
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"
#include "platform/db/CDbDatabase.h"

#include <QString>

#include <string_view>
#include <vector>

namespace DbLimits {
constexpr int kMaxFields = 255;
constexpr int kMaxRecords = 2000000;
constexpr int kMaxCellBytes = 1 << 20;
constexpr long long kMaxFileBytes = 64ll << 20; // a text file or one zip entry
constexpr long long kMaxAnswerBytes = 512ll << 20; // the reader program's answer
} // namespace DbLimits

struct DbColumn {
    CString name;       // in the ANSI code page
    int vt = VT_BSTR;   // the column's kind (DbVarType)
};

struct DbTable {
    std::vector<DbColumn> columns;
    // One value per column in every row (VT_NULL where the file has none).
    std::vector<std::vector<CDbVariant>> rows;
    // What the table shows otherwise than the file holds it (a record longer
    // than the names line, a value left empty): French sentences the user is
    // told once, when the file is linked.
    std::vector<CString> notes;
};

// --- Delimited text ---------------------------------------------------------------

struct DbTextOptions {
    char separator = ';';
    bool header = true; // the first line names the columns
};

// The options of fileName in the schema.ini text (its section, Format= and
// ColNameHeader= lines); defaults for what the text does not say.
DbTextOptions ParseSchemaIni(std::string_view ini, const CString& fileName);
// Delimited text: fields separated by the separator, '"' quotes a field
// (which may then hold separators and line breaks; "" is one quote), records
// end at CR LF, LF or CR; blank lines are skipped. Without a header the
// columns are F1, F2...; empty fields are null. UTF-8 when the bytes are
// valid UTF-8 (a BOM is dropped), else Windows-1252. A record with more
// fields than the names line keeps them in columns named F<n> and a note
// names the first such line.
bool ParseDelimitedText(std::string_view bytes, const DbTextOptions& options, DbTable& table, CString& error);
bool ReadDelimitedTextFile(const CString& path, const DbTextOptions& options, DbTable& table, CString& error);

// --- Workbooks -------------------------------------------------------------------

// .xlsx (zip and XML): the worksheet names in order.
bool ListXlsxSheets(const CString& path, CStringArray& names, CString& error);
// The worksheet named sheet (or, when no name matches and sheet is a number
// n from 1 to the count, the n-th); the first row names the columns. Numbers
// are VT_R8, booleans VT_BOOL, numbers in a date style VT_DATE.
// notFound tells a missing worksheet from a damaged file.
bool ReadXlsxSheet(const CString& path, const CString& sheet, DbTable& table, CString& error, bool* notFound = nullptr);
// The same from the bytes of the file (the fuzzer's entry).
bool ReadXlsxBytes(std::string_view bytes, const CString& sheet, DbTable& table, CString& error);

// .xls (BIFF through FreeXL), the same contract. With asText every cell is
// the text a comma-separated conversion writes: General format with the
// user's decimal separator, dates in the user's short format. Read by the
// reader program (DbReaderProcess.h): a file that makes FreeXL fail in any
// way gives the damaged workbook's message.
bool ListXlsSheets(const CString& path, CStringArray& names, CString& error);
bool ReadXlsSheet(const CString& path, const CString& sheet, bool asText, DbTable& table, CString& error,
                  bool* notFound = nullptr);
// The same in this process: the reader program's side.
bool ListXlsSheetsHere(const CString& path, CStringArray& names, CString& error);
bool ReadXlsSheetHere(const CString& path, const CString& sheet, bool asText, DbTable& table, CString& error,
                      bool* notFound = nullptr);

// What FreeXL leaves out of a workbook, read from its own BIFF records: the
// results Excel stored with formula cells (numbers VT_R8 with the kind of
// their date or time format, texts, booleans VT_BOOL, errors as Excel's
// French error texts) and Boolean cells, per sheet in the workbook's order. False when the bytes are not a compound
// file holding a workbook stream; a workbook older than BIFF5 gives only
// its version.
// A number result shown in a date or time format is kept as the number,
// with the kind of that format (told the way FreeXL tells its date cells).
enum class XlsDateFormat { None, Date, DateTime, Time };
struct XlsStoredCell {
    unsigned row = 0;
    unsigned column = 0;
    CDbVariant value;
    XlsDateFormat format = XlsDateFormat::None;
    bool lostCharacters = false; // a text result the ANSI code page cannot hold whole
};
struct XlsStoredValues {
    int version = 0; // 2, 3, 4 (Excel 2.x to 4.0), 5 (Excel 5.0/95), 8 (Excel 97-2003); 0 unknown
    bool dates1904 = false; // the workbook counts its dates from 1904
    bool passwordProtected = false;
    std::vector<CString> sheetNames;
    std::vector<bool> sheetRead; // the sheet's records were found and read to their end
    std::vector<std::vector<XlsStoredCell>> sheets;
};
// With everyCell, the other cells too (texts, numbers as FreeXL gives
// them): the reader of a workbook FreeXL refuses.
bool ReadXlsStoredValues(std::string_view file, XlsStoredValues& values, bool everyCell = false);

// --- Access ----------------------------------------------------------------------

// .mdb and .accdb through mdbtools, read only; the user tables only. Read
// by the reader program, like .xls: a damaged file can make mdbtools
// allocate without end.
bool ListAccessTables(const CString& path, CStringArray& names, CString& error);
bool ReadAccessTable(const CString& path, const CString& table, DbTable& data, CString& error,
                     bool* notFound = nullptr);
// The same in this process: the reader program's side.
bool ListAccessTablesHere(const CString& path, CStringArray& names, CString& error);
bool ReadAccessTableHere(const CString& path, const CString& table, DbTable& data, CString& error,
                         bool* notFound = nullptr);

// The header of an Access file: its database password (empty when none, in
// the ANSI code page) and its page encoding. An .accdb protected by a
// password is encrypted, which mdbtools cannot read. False when the bytes
// are not an Access header.
struct DbAccessHeader {
    int version = 0; // 0 Jet 3, 1 Jet 4, 2 and on the .accdb formats
    bool encoded = false;
    bool encrypted = false;
    CString password;
};
bool ParseAccessHeader(std::string_view bytes, DbAccessHeader& header, CString& error);
bool ReadAccessHeader(const CString& path, DbAccessHeader& header, CString& error);

// --- Helpers ---------------------------------------------------------------------

// Gives every column a name a table can take: an empty one becomes F1, F2...
// by position, a NUL a space, and a name equal to an earlier one (case
// folded) gets the positional name, then a number.
void MakeColumnNamesUnique(std::vector<DbColumn>& columns);
// Whether a text loses characters in the ANSI code page (they become '?').
bool DbLosesCharacters(const QString& text);
// Notes the first value that lost characters, once: its record (from 1; 0
// for the names line) and field.
struct DbLostCharacters {
    size_t record = 0, column = 0;
    bool lost = false;
    void Check(const QString& text, size_t atRecord, size_t atColumn)
    {
        if (!lost && DbLosesCharacters(text))
            Mark(atRecord, atColumn);
    }
    // A value known to have lost some.
    void Mark(size_t atRecord, size_t atColumn)
    {
        if (lost)
            return;
        lost = true;
        record = atRecord;
        column = atColumn;
    }
    // The note, once the table's columns are named.
    void AddNote(DbTable& table) const;
};
// A file's bytes, refused beyond DbLimits::kMaxFileBytes.
bool ReadWholeFile(const CString& path, std::string& bytes, CString& error);
// The date-time of an OLE automation date (days since 30 December 1899).
double OleDateFromYmd(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
