#pragma once
// A small writer of .xls workbooks for the readers' tests: a compound file
// holding one workbook stream of BIFF8 (Excel 97-2003) or BIFF5 (Excel
// 5.0/95) records, with text, number, formula (its stored result) and
// Boolean cells. Only what the readers look at is written.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace xls_test {

class XlsWriter {
public:
    explicit XlsWriter(int version = 8) : m_version(version) {}

    struct Sheet {
        std::string name;
        std::string cells; // the sheet's cell records
        unsigned rows = 0, columns = 0;
    };

    Sheet& AddSheet(const std::string& name)
    {
        m_sheets.push_back({name, {}, 0, 0});
        return m_sheets.back();
    }
    // Texts are Latin-1 bytes (BIFF8 writes them as 16-bit characters when
    // wide, the code page's bytes otherwise).
    void Text(Sheet& s, unsigned row, unsigned column, const std::string& text)
    {
        std::string d = Cell(row, column);
        d += String16(text);
        Record(s.cells, 0x0204, d);
        Grow(s, row, column);
    }
    // A text of 16-bit characters (BIFF8).
    void TextUtf16(Sheet& s, unsigned row, unsigned column, const std::u16string& text)
    {
        std::string d = Cell(row, column) + U16(unsigned(text.size())) + char(1);
        for (const char16_t c : text)
            d += U16(c);
        Record(s.cells, 0x0204, d);
        Grow(s, row, column);
    }
    // A cell format showing numbers in that number format (Excel's own
    // below 164, else one given by NumberFormat); its index for the cells.
    unsigned CellFormat(unsigned numberFormat)
    {
        m_cellFormats.push_back(numberFormat);
        return unsigned(16 + m_cellFormats.size() - 1);
    }
    void NumberFormat(unsigned index, const std::string& code) { m_numberFormats.push_back({index, code}); }
    // Dates counted from 1904 (the DATEMODE record).
    void Dates1904() { m_dates1904 = true; }
    // Any record: in the workbook's globals (after the cell formats), or
    // among a sheet's cells.
    void GlobalRecord(unsigned id, const std::string& data) { Record(m_globals, id, data); }
    void CellRecord(Sheet& s, unsigned id, const std::string& data, unsigned row, unsigned column)
    {
        Record(s.cells, id, data);
        Grow(s, row, column);
    }
    void CodePageNumber(unsigned codePage) { m_codePage = codePage; }

    void Number(Sheet& s, unsigned row, unsigned column, double value, unsigned format = 15)
    {
        std::string d = Cell(row, column, format);
        d.append(reinterpret_cast<const char*>(&value), 8);
        Record(s.cells, 0x0203, d);
        Grow(s, row, column);
    }
    void Boolean(Sheet& s, unsigned row, unsigned column, bool value)
    {
        std::string d = Cell(row, column);
        d += char(value ? 1 : 0);
        d += char(0);
        Record(s.cells, 0x0205, d);
        Grow(s, row, column);
    }
    // A formula (=1, its tokens do not matter to the readers) whose stored
    // result is a number, a text, a Boolean or an error code.
    void FormulaNumber(Sheet& s, unsigned row, unsigned column, double value, unsigned format = 15)
    {
        std::string result(reinterpret_cast<const char*>(&value), 8);
        Formula(s, row, column, result, format);
    }
    void FormulaText(Sheet& s, unsigned row, unsigned column, const std::string& text)
    {
        Formula(s, row, column, std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8));
        Record(s.cells, 0x0207, String16(text));
    }
    // A text result of 16-bit characters (BIFF8).
    void FormulaTextUtf16(Sheet& s, unsigned row, unsigned column, const std::u16string& text)
    {
        Formula(s, row, column, std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8));
        std::string d = U16(unsigned(text.size())) + char(1);
        for (const char16_t c : text)
            d += U16(c);
        Record(s.cells, 0x0207, d);
    }
    void FormulaBoolean(Sheet& s, unsigned row, unsigned column, bool value)
    {
        std::string result("\x01\x00\x00\x00\x00\x00\xFF\xFF", 8);
        result[2] = char(value ? 1 : 0);
        Formula(s, row, column, result);
    }
    void FormulaError(Sheet& s, unsigned row, unsigned column, unsigned char code)
    {
        std::string result("\x02\x00\x00\x00\x00\x00\xFF\xFF", 8);
        result[2] = char(code);
        Formula(s, row, column, result);
    }

    // The workbook stream's records.
    std::string Stream() const
    {
        std::string globals;
        Record(globals, 0x0809, Bof(0x0005));
        Record(globals, 0x0042, U16(m_codePage ? m_codePage : m_version >= 8 ? 1200 : 1252));
        if (m_dates1904)
            Record(globals, 0x0022, U16(1));
        for (const auto& [index, code] : m_numberFormats)
            Record(globals, 0x041E,
                   U16(index) + (m_version >= 8 ? U16(unsigned(code.size())) + char(0) : std::string(1, char(code.size()))) +
                       code);
        // Sixteen cell formats, as every workbook has: readers look a cell's up.
        for (int i = 0; i < 16; ++i)
            Record(globals, 0x00E0, Xf(i < 15, 0));
        for (const unsigned numberFormat : m_cellFormats)
            Record(globals, 0x00E0, Xf(false, numberFormat));
        globals += m_globals;
        std::vector<size_t> sheetPlaces;
        for (const Sheet& s : m_sheets) {
            sheetPlaces.push_back(globals.size() + 4);
            std::string d = U32(0) + std::string("\x00\x00", 2);
            d += char(s.name.size());
            if (m_version >= 8)
                d += char(0);
            d += s.name;
            Record(globals, 0x0085, d);
        }
        Record(globals, 0x000A, "");
        std::string stream = globals;
        for (size_t i = 0; i < m_sheets.size(); ++i) {
            const std::uint32_t at = std::uint32_t(stream.size());
            std::memcpy(&stream[sheetPlaces[i]], &at, 4);
            const Sheet& s = m_sheets[i];
            Record(stream, 0x0809, Bof(0x0010));
            if (m_version >= 8)
                Record(stream, 0x0200, U32(0) + U32(s.rows) + U16(0) + U16(s.columns) + U16(0));
            else
                Record(stream, 0x0200, U16(0) + U16(s.rows) + U16(0) + U16(s.columns) + U16(0));
            stream += s.cells;
            Record(stream, 0x000A, "");
        }
        return stream;
    }

    // The whole file: the stream in a compound file of 512-byte sectors,
    // padded to 4096 bytes or more so that it lies in the file's own sectors.
    std::string File() const { return CompoundFile(Stream(), m_version >= 8 ? "Workbook" : "Book"); }

    static std::string CompoundFile(std::string stream, const std::string& streamName)
    {
        const std::uint32_t size = std::uint32_t(std::max<size_t>(stream.size(), 4096));
        stream.resize(size, '\0');
        const std::uint32_t dataSectors = (size + 511) / 512;
        stream.resize(size_t(dataSectors) * 512, '\0');
        std::string header(512, '\0');
        const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        std::memcpy(&header[0], magic, 8);
        Put16(header, 0x18, 0x3E);
        Put16(header, 0x1A, 3);
        Put16(header, 0x1C, 0xFFFE);
        Put16(header, 0x1E, 9);
        Put16(header, 0x20, 6);
        Put32(header, 0x2C, 1);          // one FAT sector
        Put32(header, 0x30, 1);          // the directory in sector 1
        Put32(header, 0x38, 4096);
        Put32(header, 0x3C, 0xFFFFFFFE); // no mini FAT
        Put32(header, 0x44, 0xFFFFFFFE); // no DIFAT sector
        for (int i = 0; i < 109; ++i)
            Put32(header, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
        std::string fat(512, '\xFF');
        Put32(fat, 0, 0xFFFFFFFD);
        Put32(fat, 4, 0xFFFFFFFE);
        for (std::uint32_t i = 0; i < dataSectors; ++i)
            Put32(fat, 4 * (2 + i), i + 1 == dataSectors ? 0xFFFFFFFE : 3 + i);
        std::string directory(512, '\0');
        Entry(directory, 0, "Root Entry", 5, 1, 0xFFFFFFFE, 0);
        Entry(directory, 1, streamName, 2, 0xFFFFFFFF, 2, std::uint32_t(size));
        Entry(directory, 2, "", 0, 0xFFFFFFFF, 0, 0);
        Entry(directory, 3, "", 0, 0xFFFFFFFF, 0, 0);
        return header + fat + directory + stream;
    }

    static std::string U16(unsigned v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
    static std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

private:
    static void Put16(std::string& s, size_t at, unsigned v) { s.replace(at, 2, U16(v)); }
    static void Put32(std::string& s, size_t at, std::uint32_t v) { s.replace(at, 4, U32(v)); }
    static void Record(std::string& out, unsigned id, const std::string& data)
    {
        out += U16(id) + U16(unsigned(data.size())) + data;
    }
    static void Entry(std::string& dir, int index, const std::string& name, int type, std::uint32_t child,
                      std::uint32_t start, std::uint32_t size)
    {
        std::string e(128, '\0');
        for (size_t i = 0; i < name.size(); ++i)
            e[2 * i] = name[i];
        Put16(e, 0x40, name.empty() ? 0 : unsigned(2 * (name.size() + 1)));
        e[0x42] = char(type);
        e[0x43] = char(1);
        Put32(e, 0x44, 0xFFFFFFFF);
        Put32(e, 0x48, 0xFFFFFFFF);
        Put32(e, 0x4C, child);
        Put32(e, 0x74, start);
        Put32(e, 0x78, size);
        dir.replace(size_t(index) * 128, 128, e);
    }
    std::string Bof(unsigned kind) const
    {
        if (m_version >= 8)
            return U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(0x0006);
        return U16(0x0500) + U16(kind) + U16(0x0DBB) + U16(0x07CC);
    }
    std::string Xf(bool style, unsigned numberFormat) const
    {
        // Font 0, a style or a cell format.
        const unsigned type = style ? 0xFFF5 : 0x0001;
        if (m_version >= 8)
            return U16(0) + U16(numberFormat) + U16(type) + U16(0x0020) + U16(0) + U32(0) + U32(0) + U16(0x20C0);
        return U16(0) + U16(numberFormat) + U16(type) + U16(0x0020) + U32(0x000020C0) + U32(0);
    }
    std::string Cell(unsigned row, unsigned column, unsigned format = 15) const
    {
        return U16(row) + U16(column) + U16(format);
    }
    std::string String16(const std::string& text) const
    {
        std::string d = U16(unsigned(text.size()));
        if (m_version >= 8)
            d += char(0);
        return d + text;
    }
    void Formula(Sheet& s, unsigned row, unsigned column, const std::string& result, unsigned format = 15)
    {
        // =1: one integer token.
        const std::string tokens("\x1E\x01\x00", 3);
        std::string d = Cell(row, column, format) + result + U16(0) + U32(0) + U16(unsigned(tokens.size())) + tokens;
        Record(s.cells, 0x0006, d);
        Grow(s, row, column);
    }
    static void Grow(Sheet& s, unsigned row, unsigned column)
    {
        s.rows = std::max(s.rows, row + 1);
        s.columns = std::max(s.columns, column + 1);
    }

    int m_version;
    bool m_dates1904 = false;
    unsigned m_codePage = 0;
    std::string m_globals;
    std::vector<unsigned> m_cellFormats;
    std::vector<std::pair<unsigned, std::string>> m_numberFormats;
    std::deque<Sheet> m_sheets; // a deque: AddSheet's references stay valid
};

} // namespace xls_test
