/*
 * Keeps the contact book, one SQLite table read through CMergeDataSource, and the text handling
 * around it: sort clauses, address and field name checks, CSV export, import compositions and
 * recipient lists. EnsureBook creates the table that OpenBook then reads. Export and import walk
 * the selected records by moving the source's current record, and leave it where the walk ends.
 * They take the display texts, so the source has to show values, not field markers.
 */
#include "data/addressbook/AddressBook.h"

#include "data/CMergeDataSource.h"
#include "document/AppFolders.h"
#include "platform/afx/SafeSave.h"
#include "platform/db/DbStaging.h"
#include "resources/StringIds.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace addressbook {

CString BookPath()
{
    const CString folder = GetAppDataFolder(FALSE);
    return folder.IsEmpty() ? CString() : folder + "Address Book.sqlite";
}

bool EnsureBook(const CString& path, CString& error)
{
    if (path.IsEmpty()) {
        error = CString::FromUtf8("Le dossier des données de l'application est introuvable.");
        return false;
    }
    sqlite3* db = nullptr;
    const std::string native = path.ToQString().toStdString();
    // An existing book is opened and left as it is, because the table is created only when absent.
    bool ok = sqlite3_open_v2(native.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok)
        ok = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS \"Address Book\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " \"Name\" TEXT, \"e-Mail\" TEXT);",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message belongs to the connection, so it is read before sqlite3_close.
    if (!ok)
        error = CString::FromUtf8("Le carnet d'adresses « ") + path +
                CString::FromUtf8(" » ne peut pas être créé : ") + CString::FromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

std::unique_ptr<CMergeDataSource> OpenBook(const CString& path)
{
    // The source is returned even when Open fails, without values shown or sort applied; the
    // caller has to check its state.
    auto source = std::make_unique<CMergeDataSource>(path, kTable, CString(), 1);
    if (source->Open()) {
        source->ShowValues();
        source->Requery(kInitialSort);
    }
    return source;
}

CString ToggleSort(const CString& filter, const CString& column)
{
    // Whatever precedes " ORDER BY " is kept. With column Name, no sort gives " ORDER BY Name
    // ASC", a second call turns ASC into DESC, a third turns it back, and a sort on another column
    // is replaced by an ascending one.
    CString text = filter;
    const int order = text.Find(" ORDER BY ");
    if (order < 0)
        return text + " ORDER BY " + column + " ASC";
    const CString tail = text.Mid(order);
    if (tail.Find(column) < 0)
        return text.Left(order) + " ORDER BY " + column + " ASC";
    CString sorted = tail;
    if (sorted.Find(" DESC") >= 0)
        sorted.Replace(" DESC", " ASC");
    else
        sorted.Replace(" ASC", " DESC");
    return text.Left(order) + sorted;
}

CString SortPart(const CString& filter)
{
    const int order = filter.Find("ORDER ");
    return order < 0 ? CString() : filter.Mid(order);
}

CString UnfilteredQuery(const CString& filter)
{
    const CString sort = SortPart(filter);
    // SortPart starts at the "O"; the space goes back in front because ToggleSort searches for "
    // ORDER BY " with it.
    return sort.IsEmpty() ? CString() : " " + sort;
}

bool IsWellFormedEmail(const CString& address)
{
    const int at = address.Find('@');
    if (at < 0)
        return false;
    const int dot = address.Find('.', at + 1);
    return dot >= 0 && address.GetLength() - dot - 1 >= 2;
}

bool CheckNewFieldName(const CString& name, const std::vector<CString>& existing, CString& message)
{
    const QString text = name.ToQString();
    if (text.isEmpty()) {
        message = CString::FromUtf8("Le nom du champ ne peut être vide.");
        return false;
    }
    for (QChar c : text)
        if (c.category() == QChar::Other_Control) {
            message = CString::FromUtf8("Le nom du champ ne peut pas contenir de caractère de contrôle.");
            return false;
        }
    if (text.size() > kMaxFieldName) {
        message = CString::FromUtf8("Le nom du champ ne peut dépasser 64 caractères.");
        return false;
    }
    // SQLite ignores ASCII case in column names, so "name" would collide with "Name". The message
    // shows the existing spelling.
    for (const CString& field : existing)
        if (field.ToQString().compare(text, Qt::CaseInsensitive) == 0) {
            message = CString::FromUtf8("Le champ « ") + field + CString::FromUtf8(" » existe déjà.");
            return false;
        }
    return true;
}

bool MoveToId(CMergeDataSource& source, long long id)
{
    if (source.m_nRecords <= 0)
        return false;
    if (source.m_nCurrent >= 1 && FieldValue(source, 0).ToQString().toLongLong() == id)
        return true;
    // Direction 2 searches both ways and kind 2 compares numbers. FindRecord takes an int, so the
    // id is compared again in 64 bits: 4294967297 narrows to 1, and record 1 is then refused.
    // Field 0 must be the Id column.
    return source.FindRecord("Id", CString(), 2, 2, int(id)) && FieldValue(source, 0).ToQString().toLongLong() == id;
}

CString FieldValue(const CMergeDataSource& source, int field)
{
    // Display entries begin after the 20 reserved ones, so field 2 is at index 22. A field out of
    // range gives an empty text.
    const int at = CMergeDataSource::kReservedValues + field;
    return field >= 0 && field < source.m_nFields && at < source.m_arrDisplay.GetSize() ? source.m_arrDisplay[at]
                                                                                          : CString();
}

std::vector<CString> FieldNames(const CMergeDataSource& source)
{
    std::vector<CString> names;
    for (int f = 0; f < source.m_nFields; ++f)
        names.push_back(source.m_arrFieldNames[CMergeDataSource::kReservedValues + f]);
    return names;
}

CString CsvValue(const CString& value, const CString& separator)
{
    // Quotes are added only where a reader would otherwise split or misread the value; inner
    // quotes are doubled, so say "hi" becomes "say ""hi""".
    const bool quote = (!separator.IsEmpty() && value.Find(separator) >= 0) || value.Find('"') >= 0 ||
                       value.Find('\n') >= 0 || value.Find('\r') >= 0;
    if (!quote)
        return value;
    CString inner = value;
    inner.Replace("\"", "\"\"");
    return "\"" + inner + "\"";
}

bool ExportCsv(CMergeDataSource& source, const CString& path, const CString& separator, CString& error)
{
    CString text;
    // The separator follows the last field too, in the header as in the records:
    // "Id;Name;e-Mail;".
    for (const CString& name : FieldNames(source))
        text += CsvValue(name, separator) + separator;
    text += "\n";
    if (source.m_nRecords > 0) {
        source.MoveFirst(1);
        for (;;) {
            for (int f = 0; f < source.m_nFields; ++f)
                text += CsvValue(FieldValue(source, f), separator) + separator;
            text += "\n";
            if (!source.MoveNext(1))
                break;
        }
    }
    SafeSave save(path.ToQString().toStdString());
    const int fd = save.CreateTemp();
    bool ok = fd >= 0;
    for (int done = 0; ok && done < text.GetLength();) {
        // write may take only part of the text, so the loop resumes at done. An interrupted call
        // is retried; a return of 0 counts as a failure.
        const ssize_t n = ::write(fd, text.GetString() + done, size_t(text.GetLength() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? int(n) : 0;
    }
    // A delayed write error may show only at close, so Commit is reached only after a successful
    // one.
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok || !save.Commit()) {
        error = CString::FromUtf8("Le fichier « ") + path + CString::FromUtf8(" » n'a pas pu être écrit : ") +
                CString::FromUtf8(std::strerror(errno));
        return false;
    }
    return true;
}

bool CopyBook(const CString& book, const CString& target)
{
    const QString from = book.ToQString(), to = target.ToQString();
    // Copying the book onto itself would delete it below, so that case ends here. Two missing
    // files also compare equal, both paths being empty, and exists then answers false.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return QFile::exists(to);
    const QString temp = to + ".part";
    // QFile::copy does not overwrite, so a leftover partial copy has to go first.
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
        return false;
    // QFile::rename does not overwrite either. The old target is removed only once the full copy
    // exists.
    QFile::remove(to);
    if (QFile::rename(temp, to))
        return true;
    QFile::remove(temp);
    return false;
}

bool ExpandComposition(const CString& composition, const CMergeDataSource& import, CString& value)
{
    value.Empty();
    int pos = 0;
    const int length = composition.GetLength();
    while (pos < length) {
        if (composition[pos] == '{') {
            const int close = composition.Find('}', pos + 1);
            if (close < 0)
                return false;
            value += import.GetFieldText(composition.Mid(pos + 1, close - pos - 1));
            pos = close + 1;
        } else {
            const int open = composition.Find('{', pos);
            const int end = open < 0 ? length : open;
            value += composition.Mid(pos, end - pos);
            pos = end;
        }
    }
    return true;
}

bool ImportRecords(CMergeDataSource& book, CMergeDataSource& import, const std::vector<CString>& compositions,
                   CString& error)
{
    const std::vector<CString> names = FieldNames(book);
    std::string columns, marks;
    // Field 0, the Id, is left out so that SQLite numbers the new rows. Field i therefore takes
    // compositions[i - 1], and a field without a composition gets an empty text.
    for (size_t i = 1; i < names.size(); ++i) {
        columns += (i > 1 ? ", " : "") + CDbStaging::QuoteIdentifier(names[i]);
        marks += i > 1 ? ", ?" : "?";
    }
    std::vector<std::vector<CDbVariant>> rows;
    if (import.m_nRecords > 0) {
        import.MoveFirst(1);
        do {
            std::vector<CDbVariant> row;
            for (size_t i = 1; i < names.size(); ++i) {
                const CString composition = i - 1 < compositions.size() ? compositions[i - 1] : CString();
                CString value;
                // Rows are all built before the insert starts, so a bad composition stops the
                // import with the book unchanged.
                if (!ExpandComposition(composition, import, value)) {
                    AfxFormatString1(error, IDS_IMPORT_UNCLOSED_TOKEN, composition);
                    error += CString::FromUtf8("\nAucun contact n'a été importé.");
                    return false;
                }
                row.emplace_back(value);
            }
            rows.push_back(std::move(row));
        } while (import.MoveNext(1));
    }
    const CString sql = CString::FromUtf8("INSERT INTO " + CDbStaging::QuoteIdentifier(kTable) + " (" + columns +
                                          ") VALUES (" + marks + ");");
    CString failure;
    if (!book.ExecuteSqlRows(sql, rows, failure)) {
        error = failure + CString::FromUtf8("\nAucun contact n'a été importé.");
        return false;
    }
    return true;
}

bool IsInsideToken(const CString& text, int pos)
{
    // Looks right for the nearest brace: in "a{b}c", positions 2 and 3 meet '}' first and are
    // inside, while 1 and 4 are outside.
    for (int i = pos; i < text.GetLength(); ++i) {
        if (text[i] == '{')
            return false;
        if (text[i] == '}')
            return true;
    }
    return false;
}

bool IsValidSelection(const CString& text, int start, int end)
{
    return !IsInsideToken(text, start) && !IsInsideToken(text, end);
}

// Removes the whole token that ends at the selection, together with the selected text: "a{b}c"
// with start and end at 4 gives "ac" and caret 1. On false, result and caret are untouched.
bool RemoveTokenBefore(const CString& text, int start, int end, CString& result, int& caret)
{
    if (!IsValidSelection(text, start, end) || start <= 0 || text[start - 1] != '}')
        return false;
    const int open = text.Left(start).ReverseFind('{');
    if (open < 0)
        return false;
    result = text.Left(open) + text.Mid(end);
    caret = open;
    return true;
}

// The mirror case, for a token that begins at the selection's end: "a{b}c" with start and end at 1
// also gives "ac" and caret 1.
bool RemoveTokenAfter(const CString& text, int start, int end, CString& result, int& caret)
{
    if (!IsValidSelection(text, start, end) || end >= text.GetLength() || text[end] != '{')
        return false;
    const int close = text.Find('}', end);
    if (close < 0)
        return false;
    result = text.Left(start) + text.Mid(close + 1);
    caret = start;
    return true;
}

std::vector<CString> SplitRecipients(CString text)
{
    text.Replace(',', ';');
    std::vector<CString> entries;
    while (!text.IsEmpty()) {
        // Entries are cut from the end, so the list comes out reversed: "a;b,c" gives c, b, a.
        // Spaces are kept, and a trailing ';' yields an empty entry first.
        const int last = text.ReverseFind(';');
        entries.push_back(last < 0 ? text : text.Mid(last + 1));
        text = last < 0 ? CString() : text.Left(last);
    }
    return entries;
}

CString JoinRecipients(const std::vector<CString>& entries)
{
    CString text;
    // Joins in list order without undoing the reversal of SplitRecipients: c, b, a gives "c;b;a".
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? ";" : "") + entries[i];
    return text;
}

} // namespace addressbook
