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

#include <string_view>
#include <vector>

namespace DbLimits {
constexpr int kMaxFields = 255;
constexpr int kMaxRecords = 2000000;
constexpr int kMaxCellBytes = 1 << 20;
constexpr long long kMaxFileBytes = 64ll << 20; // a text file or one zip entry
} // namespace DbLimits

struct DbColumn {
    CString name;       // in the ANSI code page
    int vt = VT_BSTR;   // the column's kind (DbVarType)
};

struct DbTable {
    std::vector<DbColumn> columns;
    // One value per column in every row (VT_NULL where the file has none).
    std::vector<std::vector<CDbVariant>> rows;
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
// valid UTF-8 (a BOM is dropped), else Windows-1252.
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
// A file's bytes, refused beyond DbLimits::kMaxFileBytes.
bool ReadWholeFile(const CString& path, std::string& bytes, CString& error);
// The date-time of an OLE automation date (days since 30 December 1899).
double OleDateFromYmd(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
