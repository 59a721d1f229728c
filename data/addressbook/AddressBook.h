#pragma once
// The address book: an SQLite file "Address Book.sqlite" in the
// application-data folder, table "Address Book" with "Id" (integer key),
// "Name", "e-Mail" and any text fields the user adds. Every dialog reaches it
// through a CMergeDataSource; these are the rules they share.
#include "platform/afx/CString.h"

#include <memory>
#include <vector>

class CMergeDataSource;

namespace addressbook {

inline constexpr const char* kTable = "Address Book";
inline constexpr const char* kInitialSort = " ORDER BY [Name] ASC";
inline constexpr int kMaxFieldName = 64;

// The book's path in the application-data folder (empty when there is none).
CString BookPath();
// Creates the file with its table when either is missing; false (with a
// French reason) when it cannot be made.
bool EnsureBook(const CString& path, CString& error);
// A source on the book at path, opened, showing markers and sorted by name.
// Never null; with no record, or when the file cannot be opened, it has no
// record and the lists built from it stay empty.
std::unique_ptr<CMergeDataSource> OpenBook(const CString& path);

// The filter text after a click on the column ("[Name]" or "[e-Mail]"): the
// same column toggles ASC and DESC, another replaces the sort by its own
// ascending one, no sort gets it appended.
CString ToggleSort(const CString& filter, const CString& column);
// The sort part of a filter text, from "ORDER " on; empty without one.
CString SortPart(const CString& filter);
// The query text that drops a filter and keeps its sort.
CString UnfilteredQuery(const CString& filter);

// "@", a "." after the first "@", and at least two characters after that ".".
bool IsWellFormedEmail(const CString& address);
// A new field's name: empty, a control character, more than 64 characters
// or an existing field's name in any case is refused with a French message.
bool CheckNewFieldName(const CString& name, const std::vector<CString>& existing, CString& message);

// Moves the source onto the record with that Id; false when absent.
bool MoveToId(CMergeDataSource& source, long long id);
// The value of field (0 = Id) on the current record.
CString FieldValue(const CMergeDataSource& source, int field);
// The source's field names in order, Id first.
std::vector<CString> FieldNames(const CMergeDataSource& source);

// A CSV value: as it is, unless it holds the separator, a quote or a line
// break; then between quotes with its quotes doubled.
CString CsvValue(const CString& value, const CString& separator);
// Writes the header line and one line per selected record of the current
// query (every value followed by the separator, lines ended by "\n") to path,
// replacing it only once complete. False with a French reason on a failure.
bool ExportCsv(CMergeDataSource& source, const CString& path, const CString& separator, CString& error);
// Copies the book's file to target, replacing it; false on a failure.
bool CopyBook(const CString& book, const CString& target);

// A composition expanded on the import source's current record: literal
// text kept, each "{field}" replaced by that field's value (nothing for a
// field the source lacks). False for a "{" without a later "}".
bool ExpandComposition(const CString& composition, const CMergeDataSource& import, CString& value);
// Inserts one contact per selected record of import, field i of the book
// (from 1) composed by compositions[i - 1], in one transaction. An unclosed
// token or a failed row adds nothing and says so in French.
bool ImportRecords(CMergeDataSource& book, CMergeDataSource& import, const std::vector<CString>& compositions,
                   CString& error);

// The composition edit's rules: a position is inside a token when a "}"
// comes after it before any "{"; a selection is valid when neither end is.
bool IsInsideToken(const CString& text, int pos);
bool IsValidSelection(const CString& text, int start, int end);
// Backspace after a "}" and Delete before a "{" remove the whole token: true
// with the new text and caret; false when the key does its usual work.
bool RemoveTokenBefore(const CString& text, int start, int end, CString& result, int& caret);
bool RemoveTokenAfter(const CString& text, int start, int end, CString& result, int& caret);

// The entries of a recipient text ("," taken as ";"), last first, as the
// picker's lists show them; an ending ";" gives an empty entry.
std::vector<CString> SplitRecipients(CString text);
CString JoinRecipients(const std::vector<CString>& entries);

} // namespace addressbook
