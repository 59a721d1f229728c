// Delimited text and its schema.ini description.
#include "platform/db/DbReaders.h"

#include "platform/afx/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <climits>
#include <string>
#include <cmath>

namespace {

// Returns false so that a failing step can set the message and leave in one statement: return
// FailText(error, ...). The text is UTF-8, since the messages carry accents.
bool FailText(CString& error, const char* utf8)
{
    error = CString::FromUtf8(utf8);
    return false;
}

// Decides whether the bytes can be read as UTF-8 at all. Besides malformed sequences it refuses
// overlong forms, surrogates and values past 0x10FFFF, so that text in a single-byte code page is
// unlikely to pass by accident. Empty and pure ASCII input is valid.
bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        unsigned min;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            extra = 1, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, min = 0x10000;
        else
            return false;
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // input is refused before any byte past it is read.
        if (i + size_t(extra) >= s.size())
            return false;
        // The shift leaves the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3
        // continuation bytes. For C3 A9, cp starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
        unsigned cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // min catches overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte sequence
        // must reach.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

// The line (from 1) at a byte offset: CR LF, LF and CR each end one.
int LineAt(std::string_view bytes, size_t offset)
{
    int line = 1;
    // A CR followed by LF is passed over here and counted at its LF, so the pair adds one line.
    // The count stops at INT_MAX instead of overflowing.
    for (size_t i = 0; i < offset && i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            line = line < INT_MAX ? line + 1 : line;
    return line;
}

CString Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // CR is dropped at the end because ParseSchemaIni splits on LF alone, which leaves the CR of a
    // CR LF line end on the line.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return CString(s);
}

} // namespace

// Reads the settings of the section named after fileName, compared without regard to case. Keys of
// other sections, lines without '=' and unknown keys or formats are skipped, leaving the defaults
// of DbTextOptions. If a key or the section is repeated, the last recognised value wins.
DbTextOptions ParseSchemaIni(std::string_view ini, const CString& fileName)
{
    DbTextOptions options;
    bool inSection = false;
    while (!ini.empty()) {
        const size_t end = ini.find('\n');
        std::string_view line = ini.substr(0, end);
        ini = end == std::string_view::npos ? std::string_view() : ini.substr(end + 1);
        const CString text = Trimmed(line);
        if (text.IsEmpty())
            continue;
        if (text[0] == '[') {
            // For "[data.txt]" close is 9, so Mid(1, 8) gives "data.txt". A '[' line without ']'
            // ends the current section without opening another.
            const int close = text.ReverseFind(']');
            inSection = close > 0 && text.Mid(1, close - 1).CompareNoCase(fileName) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = text.Find('=');
        if (eq < 0)
            continue;
        const CString key = Trimmed(text.Left(eq).str());
        const CString value = Trimmed(text.Mid(eq + 1).str());
        if (key.CompareNoCase("Format") == 0) {
            if (value.CompareNoCase("TabDelimited") == 0)
                options.separator = '\t';
            else if (value.CompareNoCase("CSVDelimited") == 0)
                options.separator = ',';
            else if (value.GetLength() >= 12 && value.Left(10).CompareNoCase("Delimited(") == 0 &&
                     value[value.GetLength() - 1] == ')')
                options.separator = value[10];
        } else if (key.CompareNoCase("ColNameHeader") == 0) {
            options.header = value.CompareNoCase("True") == 0;
        }
    }
    return options;
}

// Scans the bytes once, character by character: endField moves the collected text into record, and
// endRecord moves record into the names line or the rows. Columns are worked out afterwards, when
// the widest record is known. On failure error is set and table may hold the rows read so far.
bool ParseDelimitedText(std::string_view bytes, const DbTextOptions& options, DbTable& table, CString& error)
{
    table = DbTable();
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // Settled once for the whole text: a single invalid sequence makes every field be taken byte
    // for byte, without conversion.
    const bool utf8 = IsValidUtf8(bytes);
    const char sep = options.separator;
    // The record being read; an empty unquoted field is null.
    std::vector<CDbVariant> record;
    std::vector<CDbVariant> header;
    // With no names line expected this starts true, so the first record goes straight to the rows.
    bool headerRead = !options.header;
    DbLostCharacters lostCharacters;
    // ASCII is the same in both encodings: only other text is converted.
    auto toAnsi = [&](std::string&& s) -> CString {
        const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
        if (!utf8 || ascii)
            return CString(std::move(s));
        // The field is the record's last, already added.
        lostCharacters.Check(QString::fromUtf8(s.data(), qsizetype(s.size())), headerRead ? table.rows.size() + 1 : 0,
                             record.empty() ? 0 : record.size() - 1);
        return CString(CodePage::FromUtf8(s));
    };
    std::string field;
    bool quotedField = false;
    bool tooWide = false;
    size_t i = 0;
    const size_t n = bytes.size();
    auto endField = [&] {
        // tooWide tells the two limits apart when the error message is chosen after the loop;
        // endRecord fails without setting it.
        if (record.size() >= size_t(DbLimits::kMaxFields)) {
            tooWide = true;
            return false;
        }
        // The value is added before the conversion because toAnsi takes the field's column from
        // record.size() - 1.
        CDbVariant& v = record.emplace_back();
        // A quoted empty field (\"\") becomes an empty string, while nothing between two
        // separators becomes null.
        if (quotedField || !field.empty()) {
            v.vt = VT_BSTR;
            v.strVal = toAnsi(std::move(field));
        } else {
            v.vt = VT_NULL;
        }
        field.clear();
        quotedField = false;
        return true;
    };
    auto endRecord = [&] {
        // An empty line yields one null field and is skipped, even before the names line. A line
        // holding just a pair of quotes is kept, as its field is an empty string.
        const bool blank = record.size() == 1 && record[0].vt == VT_NULL;
        if (!blank) {
            if (!headerRead) {
                header = std::move(record);
                headerRead = true;
            } else {
                if (table.rows.size() >= size_t(DbLimits::kMaxRecords))
                    return false;
                table.rows.push_back(std::move(record));
                // The next record is as wide: one allocation, not one per doubling.
                record = std::vector<CDbVariant>();
                record.reserve(table.rows.back().size());
            }
        }
        // Also brings record back to a known empty state after it was moved into header.
        record.clear();
        return true;
    };
    auto isSpecial = [sep](char c) { return c == sep || c == '\r' || c == '\n' || c == '"'; };
    // About one record a line: the rows are not moved again and again.
    table.rows.reserve(std::min<size_t>(size_t(std::count(bytes.begin(), bytes.end(), '\n')),
                                        size_t(DbLimits::kMaxRecords)));
    bool ok = true;
    bool pending = false; // a record has started
    size_t recordStart = 0;
    // The first record longer than the names line: where it starts, its width.
    size_t longStart = std::string_view::npos;
    size_t longWidth = 0;
    const auto noteWidth = [&] {
        // While the names line itself is being read headerRead is still false, so it is never
        // measured against itself.
        if (longStart == std::string_view::npos && headerRead && !header.empty() && record.size() > header.size()) {
            longStart = recordStart;
            longWidth = record.size();
        }
    };
    while (i < n && ok) {
        const char c = bytes[i];
        if (!pending)
            recordStart = i;
        pending = true;
        // A quote opens a quoted field just at the field's start; further on, as in 5"x, it is
        // ordinary text. Inside quotes, separators and line ends are data and a doubled quote
        // stands for one: "a""b" gives a"b.
        if (c == '"' && field.empty() && !quotedField) {
            // A quoted field: up to the lone closing quote.
            quotedField = true;
            ++i;
            for (;;) {
                const size_t quote = bytes.find('"', i);
                if (quote == std::string_view::npos)
                    return FailText(error, "Le fichier texte se termine dans un champ entre guillemets.");
                field.append(bytes.substr(i, quote - i));
                if (field.size() > size_t(DbLimits::kMaxCellBytes))
                    return FailText(error, "Un champ du fichier texte est trop long.");
                i = quote + 1;
                if (i < n && bytes[i] == '"') {
                    field += '"';
                    ++i;
                    continue;
                }
                break;
            }
            // Text after the closing quote belongs to the same field.
            while (i < n && bytes[i] != sep && bytes[i] != '\r' && bytes[i] != '\n')
                field += bytes[i++];
            continue;
        }
        if (c == sep) {
            ok = endField();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ok = endField();
            // The width is noted before endRecord, which moves the record away.
            if (ok)
                noteWidth();
            ok = ok && endRecord();
            pending = false;
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        // Plain text up to the next separator, line end or quote.
        size_t j = i + 1;
        while (j < n && !isSpecial(bytes[j]))
            ++j;
        field.append(bytes.substr(i, j - i));
        i = j;
        if (field.size() > size_t(DbLimits::kMaxCellBytes))
            return FailText(error, "Un champ du fichier texte est trop long.");
    }
    // A last line without a line end still counts. After "a," the field following the separator is
    // added as null; after a final line end pending is false and no extra record appears.
    if (ok && pending) {
        ok = endField();
        if (ok)
            noteWidth();
        ok = ok && endRecord();
    }
    if (!ok)
        return FailText(error, tooWide ? "Le fichier texte a plus de 255 champs."
                                       : "Le fichier texte a trop d'enregistrements.");

    // Every field is kept: a longer record's last ones go to columns of
    // their own, named by position.
    size_t columns = header.size();
    for (const auto& r : table.rows)
        columns = std::max(columns, r.size());
    if (longStart != std::string_view::npos) {
        const std::string note = "La ligne " + std::to_string(LineAt(bytes, longStart)) + " du fichier texte a " +
                                 std::to_string(longWidth) + " champs, plus que les " +
                                 std::to_string(header.size()) +
                                 " noms de la première ligne : les champs en plus sont lus dans les champs F" +
                                 std::to_string(header.size() + 1) + " et suivants.";
        table.notes.push_back(CString::FromUtf8(note));
    }
    // Columns without a name, or past the end of the names line, start out empty and get their
    // positional name from MakeColumnNamesUnique.
    for (size_t c = 0; c < columns; ++c) {
        DbColumn col;
        if (c < header.size() && header[c].vt == VT_BSTR)
            col.name = header[c].strVal;
        table.columns.push_back(col);
    }
    MakeColumnNamesUnique(table.columns);
    // columns is the widest record's count, so this pads short rows with nulls and cuts none:
    // every row ends up as wide as table.columns.
    for (auto& row : table.rows)
        row.resize(columns, CDbVariant::Null());
    // Comes after the naming, because the note quotes the column's final name.
    lostCharacters.AddNote(table);
    return true;
}

// Converts to CString and back: a character that does not survive the round trip makes the two
// texts differ.
bool DbLosesCharacters(const QString& text) { return CString::FromQString(text).ToQString() != text; }

void DbLostCharacters::AddNote(DbTable& table) const
{
    if (!lost)
        return;
    const CString field = column < table.columns.size() ? table.columns[column].name : CString();
    CString note = record == 0 ? CString::FromUtf8("Le nom du champ ") + field
                               : CString::FromUtf8("Le champ ") + field + CString::FromUtf8(" de l'enregistrement ") +
                                     CString(std::to_string(record).c_str());
    note += CString::FromUtf8(" contient des caractères que le publipostage ne sait pas écrire (hors de la page de "
                              "codes Windows-1252) : ils y sont remplacés par « ? ».");
    table.notes.push_back(note);
}

// Gives each column a non-empty name that differs from the earlier ones without regard to case.
// The first holder keeps its name: "A", "a", "" become "A", "F2", "F3".
void MakeColumnNamesUnique(std::vector<DbColumn>& columns)
{
    auto taken = [&columns](size_t upTo, const CString& name) {
        for (size_t k = 0; k < upTo; ++k)
            if (columns[k].name.CompareNoCase(name) == 0)
                return true;
        return false;
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        CString& name = columns[c].name;
        name.Replace('\0', ' ');
        if (!name.IsEmpty() && !taken(c, name))
            continue;
        CString positional;
        positional.Format("F%d", int(c) + 1);
        name = positional;
        // The positional name may itself be in use: with "F2", "F2" the second column tries F2,
        // finds it taken and becomes "F2_2".
        for (int k = 2; taken(c, name); ++k)
            name.Format("%s_%d", positional.GetString(), k);
    }
}

bool ReadWholeFile(const CString& path, std::string& bytes, CString& error)
{
    QFile file(QString::fromStdString(path.ToUtf8()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = CString::FromUtf8("Impossible d'ouvrir le fichier ") + path + ".";
        return false;
    }
    // Checked before reading, so that an oversized file is never loaded into memory.
    if (file.size() > DbLimits::kMaxFileBytes)
        return FailText(error, "Le fichier de données est trop grand.");
    const QByteArray data = file.readAll();
    bytes.assign(data.constData(), size_t(data.size()));
    return true;
}

bool ReadDelimitedTextFile(const CString& path, const DbTextOptions& options, DbTable& table, CString& error)
{
    std::string bytes;
    // If the file cannot be read, parsing is not started: table stays as it was and error keeps
    // the reading message.
    return ReadWholeFile(path, bytes, error) && ParseDelimitedText(bytes, options, table, error);
}

// Gives the OLE automation date: whole days since 1899-12-30, with the time of day as the
// fraction. The parts must already form a valid date, as no range is checked here.
double OleDateFromYmd(int year, int month, int day, int hour, int minute, double second)
{
    // Days from 1899-12-30 by the civil-from-days algorithm's inverse.
    auto daysFromCivil = [](long long y, unsigned m, unsigned d) {
        // Years are counted from March, so January and February belong to the year before and the
        // leap day falls at the end of the year.
        y -= m <= 2;
        // Rounds down for negative years too, which keeps yoe between 0 and 399.
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = unsigned(y - era * 400);
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + (long long)doe - 719468;
    };
    const double days = double(daysFromCivil(year, unsigned(month), unsigned(day)) - daysFromCivil(1899, 12, 30));
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // In an OLE date the fraction counts away from zero, also before the base day. 1900-01-01
    // 12:00 is 2.5, and 1899-12-29 06:00 is -1 - 0.25 = -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}
