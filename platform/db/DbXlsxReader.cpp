// .xlsx workbooks: a zip of XML parts. Only what a table needs is read: the
// worksheet list, shared strings, the date styles and the cells.
#include "platform/db/DbReaders.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include "platform/win/LateLibrary.h"

#include "LateLibraries.h"

#include <cmath>
#include <map>
#include <memory>

namespace {

// Sets the message and returns false in one go, so a failing reader can end with "return
// FailXlsx(...)". The text must be UTF-8; it is converted on its way into the CString.
bool FailXlsx(CString& error, const char* utf8)
{
    error = CString::FromUtf8(utf8);
    return false;
}

const char* const kDamaged = "Le classeur est endommagé ou n'est pas un classeur Excel.";
// One XML part of a workbook; far above what a merge table needs.
constexpr qsizetype kMaxEntryBytes = 32 << 20;

// The single list of libzip functions this reader calls. It is expanded twice, once to declare the
// members of ZipApi and once to bind them, so a function added here gets both; one called through
// Zip() without being listed does not compile.
#define PAVO_ZIP_FUNCTIONS(F) \
    F(zip_error_init) F(zip_error_fini) F(zip_source_buffer_create) F(zip_source_free) F(zip_open_from_source) \
    F(zip_discard) F(zip_name_locate) F(zip_fopen_index) F(zip_fread) F(zip_fclose)

struct ZipApi {
    PAVO_ZIP_FUNCTIONS(PAVO_LATE_MEMBER)
};

LateLibrary& ZipLibraryFile()
{
    // Built at the first call and kept for the whole run. Loading and the failure message go
    // through this same object, so Message() speaks of the attempt that ZipLibrary() made.
    static LateLibrary library(PAVO_LIBRARY_ZIP, AFX_IDS_LATE_DATA);
    return library;
}

// libzip, opened at the first workbook; null when it cannot be: the reader
// then answers with the library's message, which its caller shows.
const ZipApi* ZipLibrary()
{
    // The list expands to one term per function, and the final true closes the chain that the last
    // term leaves open.
    return ZipLibraryFile().Table<ZipApi>([](LateLibrary& lib, ZipApi& api) {
        return PAVO_ZIP_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
    }, false);
}

// Dereferences without a test, so ZipLibrary() must have answered non-null before. ReadXlsx and
// ListXlsxSheets check it before they build a ZipArchive, whose constructor already calls through
// here.
const ZipApi& Zip() { return *ZipLibrary(); }

// Why no workbook can be read without the library.
bool FailWithoutZip(CString& error)
{
    error = CString::FromQString(ZipLibraryFile().Message());
    return false;
}

// An open archive over bytes that stay the caller's: they are neither copied nor freed here, so
// they must outlive the object. Opening may fail without any exception; IsOpen() has to be asked
// before Read(), which passes m_zip on untested.
class ZipArchive {
public:
    explicit ZipArchive(std::string_view bytes)
    {
        zip_error_t err;
        Zip().zip_error_init(&err);
        // The 0 tells libzip not to free the buffer, which belongs to the caller.
        zip_source_t* src = Zip().zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
        if (src) {
            // Once opened, the archive owns the source and zip_discard releases both. When opening
            // fails, the source is still ours and has to be freed here, or it would leak.
            m_zip = Zip().zip_open_from_source(src, ZIP_RDONLY, &err);
            if (!m_zip)
                Zip().zip_source_free(src);
        }
        Zip().zip_error_fini(&err);
    }
    ~ZipArchive()
    {
        // Discarding closes the archive without trying to write anything back.
        if (m_zip)
            Zip().zip_discard(m_zip);
    }
    // A copy would discard the same handle a second time.
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    bool IsOpen() const { return m_zip != nullptr; }

    // An entry's bytes; false when absent, too large or unreadable. The
    // size the archive declares is not trusted: the bytes are read as they
    // come, up to the cap.
    bool Read(const QString& name, QByteArray& out) const
    {
        out.clear();
        // Flags of 0 ask for an exact match, case included, on the full entry name; a negative
        // index means that there is no such entry.
        const zip_int64_t index = Zip().zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        if (index < 0)
            return false;
        zip_file_t* f = Zip().zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!f)
            return false;
        char chunk[65536];
        bool ok = true;
        for (;;) {
            const zip_int64_t got = Zip().zip_fread(f, chunk, sizeof chunk);
            // Tested before the append, so the output does not grow past the cap: an entry of
            // exactly 33,554,432 bytes passes and one more byte fails. A negative count is a read
            // or decompression error.
            if (got < 0 || out.size() + got > kMaxEntryBytes) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            out.append(chunk, qsizetype(got));
        }
        Zip().zip_fclose(f);
        // Half an entry is not handed out, so a caller that gets false also gets an empty array.
        if (!ok)
            out.clear();
        return ok;
    }

private:
    zip_t* m_zip = nullptr;
};

struct SheetRef {
    QString name;
    QString part; // the zip entry
};

// The worksheets of workbook.xml, with their parts from its relationships.
bool ReadSheetList(const ZipArchive& zip, std::vector<SheetRef>& sheets)
{
    // Both parts are required: workbook.xml gives names and order, the relationships say which
    // entry holds each sheet.
    QByteArray rels, book;
    if (!zip.Read("xl/_rels/workbook.xml.rels", rels) || !zip.Read("xl/workbook.xml", book))
        return false;
    std::map<QString, QString> targets;
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            QString target = r.attributes().value("Target").toString();
            // Targets are relative to xl/ unless they begin with a slash, while zip entry names
            // have no leading slash. "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both
            // become "xl/worksheets/sheet1.xml".
            target = target.startsWith('/') ? target.mid(1) : "xl/" + target;
            targets[r.attributes().value("Id").toString()] = target;
        }
    }
    QXmlStreamReader b(book);
    while (!b.atEnd()) {
        b.readNext();
        if (b.isStartElement() && b.name() == QLatin1String("sheet")) {
            QString id;
            // The relationship id is written with a namespace prefix, usually r:id, so the
            // attribute is looked for by its local name. The sheetId attribute has another local
            // name and is not mistaken for it.
            for (const QXmlStreamAttribute& a : b.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            // One sheet without a known target fails the whole list, rather than shifting the
            // numbers by which FindSheet counts the sheets after it.
            auto it = targets.find(id);
            if (it == targets.end())
                return false;
            sheets.push_back({b.attributes().value("name").toString(), it->second});
            if (sheets.size() > 10000)
                return false;
        }
    }
    return !b.hasError() && !sheets.empty();
}

// The text of a string item (<si> or <is>): its <t>, or its runs' <t>s.
QString ReadStringItem(QXmlStreamReader& r, const QString& element)
{
    QString text;
    // Expects the reader on the item's start tag and normally leaves it on the matching end tag. A
    // formatted text is split into runs, so runs holding "Total " and "2" come back joined as
    // "Total 2".
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("t"))
            text += r.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (r.isStartElement() && r.name() == QLatin1String("rPh"))
            r.skipCurrentElement(); // phonetic guide, not part of the value
        else if (r.isEndElement() && r.name() == element)
            break;
        // Stops the text from growing without bound. The reader is then still inside the item, and
        // the caller's own loop passes over the rest.
        if (text.size() > DbLimits::kMaxCellBytes)
            break;
    }
    return text;
}

// Fills the list that cells of type "s" point into by position. When the part cannot be read the
// list stays empty, and a cell that refers to it fails the index test in ReadSheet.
bool ReadSharedStrings(const ZipArchive& zip, std::vector<QString>& strings)
{
    QByteArray data;
    if (!zip.Read("xl/sharedStrings.xml", data))
        return true; // a workbook without text has none
    QXmlStreamReader r(data);
    while (!r.atEnd()) {
        r.readNext();
        // Items are added even when their text is empty: dropping one would shift the index of
        // those that follow.
        if (r.isStartElement() && r.name() == QLatin1String("si"))
            strings.push_back(ReadStringItem(r, "si"));
    }
    return !r.hasError();
}

// Looks for a day, month, year, hour or second letter outside quotes and square brackets.
// "dd/mm/yyyy" is a date; [Red]0.00 is not, since its d stands in brackets, and neither is a
// number format whose only such letters are in a quoted unit.
bool IsDateFormatCode(const QString& code)
{
    bool quoted = false;
    int bracket = 0;
    for (QChar ch : code) {
        const char c = char(ch.toLatin1());
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '[')
            ++bracket;
        else if (c == ']')
            --bracket;
        else if (bracket <= 0 && QString("dmyhsDMYHS").contains(QChar(c)))
            return true;
    }
    return false;
}

// One flag per cell style: its number format shows a date.
void ReadDateStyles(const ZipArchive& zip, std::vector<bool>& dateStyles)
{
    QByteArray data;
    // Without styles no flag is set, and ReadSheet leaves the numbers as plain numbers.
    if (!zip.Read("xl/styles.xml", data))
        return;
    std::map<int, bool> custom;
    QXmlStreamReader r(data);
    // xf elements also occur outside cellXfs, in the named styles. Only those within cellXfs are
    // counted by a cell's s attribute, so taking others would shift the flags.
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        // Custom formats stand before cellXfs in the part, so the map is filled by the time an xf
        // looks its id up.
        if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
            custom[r.attributes().value("numFmtId").toInt()] = IsDateFormatCode(r.attributes().value("formatCode").toString());
        else if (r.isStartElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && r.isStartElement() && r.name() == QLatin1String("xf")) {
            const int id = r.attributes().value("numFmtId").toInt();
            const auto it = custom.find(id);
            // Predefined formats need not be declared in the workbook, so their ids are recognised
            // here. A declaration wins over this range: id 14 declared with the code 0.00 is a
            // number.
            const bool builtIn = (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
            dateStyles.push_back(it != custom.end() ? it->second : builtIn);
            if (dateStyles.size() > 100000)
                return;
        }
    }
}

// "BC12" -> column 54 (0-based), row 11; false when malformed or beyond the sheet.
bool ParseCellRef(QStringView ref, int& column, int& row)
{
    column = 0;
    row = 0;
    qsizetype i = 0;
    // Letters count in base 26 with A as 1: BC gives 2 * 26 + 3 = 55, and the decrement at the end
    // makes it 54. A fourth letter is refused at once.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        column = column * 26 + (ref[i].unicode() - 'A' + 1);
        if (++i > 3)
            return false;
    }
    // Letters alone or digits alone are not a cell.
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        row = row * 10 + ref[i].digitValue();
        // Checked at each digit, so a long run of digits is refused before row can overflow.
        if (row > 1048576)
            return false;
    }
    --column;
    --row;
    // XFD, column 16383, is the last one accepted. Row "0" has become -1 by now and is refused.
    return column < 16384 && row >= 0;
}

CDbVariant TextValue(const QString& s)
{
    // Cut in UTF-16 units, before the conversion to the code page.
    return CDbVariant(CString::FromQString(s.left(DbLimits::kMaxCellBytes)));
}

// Works in two passes: the cells are first gathered in a sparse map, then laid out as a header and
// full rows. The table is replaced only after the whole sheet has parsed, so a damaged sheet
// leaves the caller's table as it was.
bool ReadSheet(const ZipArchive& zip, const SheetRef& sheet, DbTable& table, CString& error)
{
    std::vector<QString> strings;
    std::vector<bool> dateStyles;
    QByteArray data;
    if (!ReadSharedStrings(zip, strings) || !zip.Read(sheet.part, data))
        return FailXlsx(error, kDamaged);
    ReadDateStyles(zip, dateStyles);

    // Ordered maps, because cells may come with gaps: the lowest row becomes the header, wherever
    // it lies on the sheet, and the highest column gives the width.
    std::map<int, std::map<int, CDbVariant>> cells; // row -> column -> value
    int maxColumn = -1;
    // The first text that lost characters in the code page.
    bool lost = false;
    int lostRow = 0, lostColumn = 0;
    QXmlStreamReader r(data);
    int nextRow = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("row")) {
            const int number = r.attributes().value("r").toInt();
            // The file counts rows from 1, the map from 0. The number serves cells that carry no
            // reference of their own.
            nextRow = number > 0 ? number - 1 : nextRow;
            continue;
        }
        if (!r.isStartElement() || r.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes a = r.attributes();
        int column = 0, row = nextRow;
        const QStringView ref = a.value("r");
        if (!ref.isEmpty() && !ParseCellRef(ref, column, row))
            return FailXlsx(error, kDamaged);
        if (ref.isEmpty())
            column = cells[row].empty() ? 0 : cells[row].rbegin()->first + 1;
        const QString type = a.value("t").toString();
        const int style = a.value("s").toInt();
        QString value;
        QString inlineText;
        bool hasInline = false;
        // Reads the cell to its end tag before anything is decided, since the meaning of v depends
        // on the type. A formula's f element is skipped; the result stored beside it in v is what
        // counts.
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("v"))
                value = r.readElementText();
            else if (r.isStartElement() && r.name() == QLatin1String("is")) {
                inlineText = ReadStringItem(r, "is");
                hasInline = true;
            } else if (r.isStartElement())
                r.skipCurrentElement();
            else if (r.isEndElement() && r.name() == QLatin1String("c"))
                break;
        }
        nextRow = row;
        // Tested only after the cell has been consumed, so the reader stands at its end and the
        // loop can go on with the next one.
        if (column >= DbLimits::kMaxFields)
            continue; // beyond the fields a table can have
        CDbVariant v = CDbVariant::Null();
        if (type == "s") {
            bool ok = false;
            const long long index = value.toLongLong(&ok);
            // The index comes from the file, so it is checked here; the lost-character test below
            // uses it again without checking. A value of 3 means the fourth shared string.
            if (!ok || index < 0 || index >= (long long)strings.size())
                return FailXlsx(error, kDamaged);
            v = TextValue(strings[size_t(index)]);
        } else if (type == "inlineStr") {
            if (hasInline)
                v = TextValue(inlineText);
        } else if (type == "str") {
            v = TextValue(value);
        } else if (type == "b") {
            // An automation boolean stores true as -1, not 1.
            if (!value.isEmpty())
                v = CDbVariant::Of(VT_BOOL, value.trimmed() == "1" ? -1 : 0);
        } else if (type == "e") {
            // an error value reads as null
        } else if (type == "d") {
            const QString iso = value.trimmed();
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
            // Three fields are enough: a date without a time keeps zeros, which is midnight. Text
            // that does not fit leaves the cell null.
            if (std::sscanf(iso.toLatin1().constData(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3 &&
                mo >= 1 && mo <= 12 && d >= 1 && d <= 31) {
                v.vt = VT_DATE;
                v.dblVal = OleDateFromYmd(y, mo, d, h, mi, s);
            }
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok && std::isfinite(number)) {
                v = CDbVariant(number);
                // The sheet's serial day number is kept as it is and only its type changes: 2.5
                // under a date style stays 2.5 as VT_DATE. A style index beyond the list counts as
                // no date.
                if (style >= 0 && size_t(style) < dateStyles.size() && dateStyles[size_t(style)])
                    v.vt = VT_DATE;
            }
        }
        // Null cells are not stored, so they do not widen the table; inside a row the gap is
        // filled with null later.
        if (v.vt == VT_NULL)
            continue;
        // Asks about the original Unicode text, because v already holds the converted one. After
        // the first loss the test is skipped.
        if (v.vt == VT_BSTR && !lost &&
            DbLosesCharacters(type == "s" ? strings[size_t(value.toLongLong())] : type == "inlineStr" ? inlineText
                                                                                                      : value)) {
            lost = true;
            lostRow = row;
            lostColumn = column;
        }
        if (cells.size() > size_t(DbLimits::kMaxRecords) + 1)
            return FailXlsx(error, "Le classeur a trop de lignes.");
        cells[row][column] = v;
        maxColumn = std::max(maxColumn, column);
    }
    // atEnd() is also true after a parse error, so a truncated sheet would pass for a shorter one
    // without this test.
    if (r.hasError())
        return FailXlsx(error, kDamaged);

    table = DbTable();
    // A sheet without values is a success and gives a table without columns.
    if (cells.empty())
        return true;
    // The first row holds the names; columns it leaves unnamed are F1, F2...
    const auto& header = cells.begin()->second;
    for (int c = 0; c <= maxColumn; ++c) {
        DbColumn col;
        const auto it = header.find(c);
        if (it != header.end()) {
            const CDbVariant& h = it->second;
            if (h.vt == VT_BSTR)
                col.name = h.strVal;
            else if (h.vt == VT_R8 || h.vt == VT_DATE)
                col.name.Format("%g", h.dblVal);
        }
        // VT_NULL marks a column whose type is not known yet; the rows below settle it.
        col.vt = VT_NULL;
        table.columns.push_back(col);
    }
    MakeColumnNamesUnique(table.columns);
    for (auto it = std::next(cells.begin()); it != cells.end(); ++it) {
        // Each record gets the full width. Gaps between stored rows make no record: sheet rows 1,
        // 2 and 5 give a header and two records.
        std::vector<CDbVariant> row(size_t(maxColumn + 1), CDbVariant::Null());
        for (const auto& [c, v] : it->second) {
            row[size_t(c)] = v;
            // Later values of another kind keep their own type: 12 followed by "abc" gives a VT_R8
            // column that holds one text.
            if (table.columns[size_t(c)].vt == VT_NULL)
                table.columns[size_t(c)].vt = v.vt; // the first value's kind
        }
        table.rows.push_back(std::move(row));
    }
    for (DbColumn& col : table.columns)
        if (col.vt == VT_NULL)
            col.vt = VT_BSTR;
    if (lost) {
        DbLostCharacters note;
        note.lost = true;
        // Counts stored rows, not sheet rows: with sheet rows 1, 2 and 5 stored, a loss in row 5
        // is record 2. Record 0 stands for the header.
        note.record = lostRow == cells.begin()->first ? 0 : size_t(std::distance(cells.begin(), cells.find(lostRow)));
        note.column = size_t(lostColumn);
        note.AddNote(table);
    }
    return true;
}

// The worksheet a table name designates: by name, else by number 1 to Count.
const SheetRef* FindSheet(const std::vector<SheetRef>& sheets, const CString& name)
{
    const QString wanted = name.ToQString();
    // Names go first, so with sheets "3", "A" and "B" the name "3" gives the first sheet, not the
    // third. The pointer returned points into the vector and holds as long as that is unchanged.
    for (const SheetRef& s : sheets)
        if (s.name == wanted)
            return &s;
    bool ok = false;
    const int n = wanted.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= int(sheets.size()))
        return &sheets[size_t(n - 1)];
    return nullptr;
}

bool ReadXlsx(std::string_view bytes, const CString& sheet, DbTable& table, CString& error, bool* notFound)
{
    // Cleared first, so that of the failures only an absent sheet leaves it true.
    if (notFound)
        *notFound = false;
    if (!ZipLibrary())
        return FailWithoutZip(error);
    ZipArchive zip(bytes);
    std::vector<SheetRef> sheets;
    if (!zip.IsOpen() || !ReadSheetList(zip, sheets))
        return FailXlsx(error, kDamaged);
    const SheetRef* found = FindSheet(sheets, sheet);
    if (!found) {
        if (notFound)
            *notFound = true;
        error = CString::FromUtf8("La feuille de calcul ") + sheet + CString::FromUtf8(" est introuvable.");
        return false;
    }
    return ReadSheet(zip, *found, table, error);
}

} // namespace

bool ReadXlsxBytes(std::string_view bytes, const CString& sheet, DbTable& table, CString& error)
{
    return ReadXlsx(bytes, sheet, table, error, nullptr);
}

bool ReadXlsxSheet(const CString& path, const CString& sheet, DbTable& table, CString& error, bool* notFound)
{
    std::string bytes;
    // Cleared here as well, because a file that cannot be read fails before ReadXlsx is reached.
    if (notFound)
        *notFound = false;
    return ReadWholeFile(path, bytes, error) && ReadXlsx(bytes, sheet, table, error, notFound);
}

bool ListXlsxSheets(const CString& path, CStringArray& names, CString& error)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error))
        return false;
    if (!ZipLibrary())
        return FailWithoutZip(error);
    // The archive reads from bytes, which is declared before it and so is destroyed after it.
    ZipArchive zip(bytes);
    std::vector<SheetRef> sheets;
    // A workbook has a sheet: an empty list is a lost one.
    if (!zip.IsOpen() || !ReadSheetList(zip, sheets) || sheets.empty())
        return FailXlsx(error, kDamaged);
    // Appended in workbook order, the order in which FindSheet counts: the first one listed here
    // is sheet number 1.
    for (const SheetRef& s : sheets)
        names.Add(CString::FromQString(s.name));
    return true;
}
