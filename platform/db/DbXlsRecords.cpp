// The cells FreeXL leaves out of a BIFF workbook (the results Excel stored
// with formula cells, and Boolean cells), or every cell of one FreeXL
// gives up on, read from the workbook's own records: the compound file's
// stream, then the globals' and the sheets' records. Every
// offset, count and chain is checked against the bytes; a file that breaks
// one reads as no values, never past its end.
#include "platform/db/DbReaders.h"

#include "platform/afx/CodePage.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr size_t kMaxStreamBytes = size_t(DbLimits::kMaxFileBytes);

std::uint16_t U16(std::string_view b, size_t at)
{
    return at + 2 <= b.size() ? std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8) : 0;
}

std::uint32_t U32(std::string_view b, size_t at)
{
    return at + 4 <= b.size() ? std::uint32_t(U16(b, at)) | std::uint32_t(U16(b, at + 2)) << 16 : 0;
}

// A compound file's sectors, FAT and directory.
class CompoundFile {
public:
    explicit CompoundFile(std::string_view file) : m_file(file) {}

    bool Open()
    {
        if (m_file.size() < 512 || m_file.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            return false;
        const unsigned shift = U16(m_file, 0x1E), miniShift = U16(m_file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = size_t(1) << shift;
        m_miniSector = size_t(1) << miniShift;
        m_cutoff = U32(m_file, 0x38);
        m_sectorCount = (m_file.size() - std::min(m_file.size(), m_sector)) / m_sector +
                        ((m_file.size() % m_sector) ? 1 : 0);
        // The FAT's sectors: 109 in the header, then the DIFAT chain.
        const std::uint32_t fatSectors = U32(m_file, 0x2C);
        if (fatSectors == 0 || fatSectors > m_sectorCount)
            return false;
        std::vector<std::uint32_t> fatList;
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(fatSectors, 109); ++i)
            fatList.push_back(U32(m_file, 0x4C + 4 * size_t(i)));
        std::uint32_t difat = U32(m_file, 0x44);
        const size_t perDifat = m_sector / 4 - 1;
        for (size_t guard = 0; fatList.size() < fatSectors; ++guard) {
            if (guard > m_sectorCount || difat >= m_sectorCount)
                return false;
            const std::string_view s = Sector(difat);
            for (size_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i)
                fatList.push_back(U32(s, 4 * i));
            difat = U32(s, 4 * perDifat);
        }
        m_fat.reserve(size_t(fatSectors) * (m_sector / 4));
        for (const std::uint32_t f : fatList) {
            if (f >= m_sectorCount)
                return false;
            const std::string_view s = Sector(f);
            for (size_t i = 0; i < m_sector / 4; ++i)
                m_fat.push_back(U32(s, 4 * i));
        }
        std::string directory;
        if (!Chain(m_fat, U32(m_file, 0x30), std::numeric_limits<size_t>::max(), false, directory))
            return false;
        m_directory = std::move(directory);
        return m_directory.size() >= 128 && std::uint8_t(m_directory[0x42]) == 5;
    }

    // The stream of that name (compared without case, as the format does).
    bool Stream(const char16_t* name, std::string& out)
    {
        for (size_t at = 0; at + 128 <= m_directory.size(); at += 128) {
            const std::string_view e(m_directory.data() + at, 128);
            if (std::uint8_t(e[0x42]) != 2)
                continue;
            const unsigned length = U16(e, 0x40);
            if (length < 2 || length > 64 || length % 2)
                continue;
            QString entry;
            for (unsigned i = 0; i + 2 < length; i += 2)
                entry += QChar(U16(e, i));
            if (entry.compare(QString::fromUtf16(name), Qt::CaseInsensitive) != 0)
                continue;
            const std::uint32_t start = U32(e, 0x74);
            const size_t size = U32(e, 0x78);
            if (size > kMaxStreamBytes)
                return false;
            if (size >= m_cutoff)
                return Chain(m_fat, start, size, false, out);
            return MiniStream(start, size, out);
        }
        return false;
    }

private:
    std::string_view Sector(std::uint32_t n) const
    {
        const size_t at = (size_t(n) + 1) * m_sector;
        return at < m_file.size() ? m_file.substr(at, m_sector) : std::string_view();
    }

    // A chain of sectors (mini sectors in the mini stream when mini), cut at
    // size; false when it loops, leaves the file or ends short.
    bool Chain(const std::vector<std::uint32_t>& fat, std::uint32_t n, size_t size, bool mini, std::string& out) const
    {
        out.clear();
        const size_t unit = mini ? m_miniSector : m_sector;
        // A chain longer than the sectors there are loops.
        const size_t sectors = mini ? m_ministream.size() / unit + 1 : m_sectorCount;
        for (size_t steps = 0; n != kEndOfChain && out.size() < size; ++steps) {
            if (n >= fat.size() || steps > sectors)
                return false;
            std::string_view part;
            if (mini) {
                const size_t at = size_t(n) * unit;
                if (at >= m_ministream.size())
                    return false;
                part = std::string_view(m_ministream).substr(at, unit);
            } else {
                part = Sector(n);
            }
            if (part.empty())
                return false;
            out.append(part.substr(0, std::min(part.size(), size - out.size())));
            n = fat[n];
            if (n == kFreeSector)
                return false;
        }
        return size == std::numeric_limits<size_t>::max() || out.size() == size;
    }

    bool MiniStream(std::uint32_t start, size_t size, std::string& out)
    {
        if (m_miniFat.empty()) {
            std::string bytes;
            const size_t rootSize = U32(m_directory, 0x78);
            if (rootSize > kMaxStreamBytes || !Chain(m_fat, U32(m_directory, 0x74), rootSize, false, m_ministream) ||
                !Chain(m_fat, U32(m_file, 0x3C), std::numeric_limits<size_t>::max(), false, bytes))
                return false;
            for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
                m_miniFat.push_back(U32(bytes, i));
        }
        return Chain(m_miniFat, start, size, true, out);
    }

    std::string_view m_file;
    size_t m_sector = 512, m_miniSector = 64, m_cutoff = 4096, m_sectorCount = 0;
    std::vector<std::uint32_t> m_fat, m_miniFat;
    std::string m_directory, m_ministream;
};

// A BIFF string at `at`: BIFF8's flagged characters (compressed or 16-bit),
// BIFF5's bytes in the workbook's code page; lengthBytes 1 or 2.
QString BiffText(std::string_view b, size_t at, int lengthBytes, int version, unsigned codePage)
{
    const size_t length = lengthBytes == 1 ? size_t(std::uint8_t(at < b.size() ? b[at] : 0)) : U16(b, at);
    at += size_t(lengthBytes);
    QString text;
    if (version >= 8) {
        if (at >= b.size())
            return text;
        const bool wide = std::uint8_t(b[at]) & 1;
        ++at;
        for (size_t i = 0; i < length; ++i) {
            if (wide) {
                if (at + 2 * i + 2 > b.size())
                    break;
                text += QChar(U16(b, at + 2 * i));
            } else {
                if (at + i >= b.size())
                    break;
                text += QChar(char16_t(std::uint8_t(b[at + i])));
            }
        }
        return text;
    }
    const std::string_view bytes = b.substr(std::min(at, b.size()), length);
    return CodePage::ToUnicode(bytes, codePage ? codePage : CodePage::Ansi);
}

// The kind of a number format as FreeXL tells it, so that a formula's
// result reads like a cell of the same format: by the letters of its code.
XlsDateFormat FormatKind(const QString& code)
{
    int y = 0, m = 0, d = 0, h = 0, s = 0;
    for (const QChar c : code)
        switch (c.toLower().unicode()) {
        case 'y': ++y; break;
        case 'm': ++m; break;
        case 'd': ++d; break;
        case 'h': ++h; break;
        case 's': ++s; break;
        default: break;
        }
    if (y && m && d && h)
        return XlsDateFormat::DateTime;
    if ((y && m) || (m && d))
        return XlsDateFormat::Date;
    if ((h && m) || (m && s))
        return XlsDateFormat::Time;
    return XlsDateFormat::None;
}

// Excel's built-in date and time formats, else the workbook's own.
XlsDateFormat FormatKind(unsigned format, const std::map<unsigned, XlsDateFormat>& custom)
{
    if (format >= 14 && format <= 17)
        return XlsDateFormat::Date;
    if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47))
        return XlsDateFormat::Time;
    if (format == 22)
        return XlsDateFormat::DateTime;
    const auto found = custom.find(format);
    return found == custom.end() ? XlsDateFormat::None : found->second;
}

// The shared strings of a BIFF8 workbook: the SST record and the CONTINUE
// records after it. A string's characters may go on in the next record,
// which then starts with the flags of their width again.
class SharedStrings {
public:
    void Add(std::string_view part) { m_parts.push_back(part); }

    std::vector<QString> Read()
    {
        std::vector<QString> strings;
        if (m_parts.empty() || m_parts[0].size() < 8)
            return strings;
        // Each string takes 3 bytes at least: a count beyond them is damage.
        size_t total = 0;
        for (const std::string_view p : m_parts)
            total += p.size();
        const size_t count = std::min<size_t>(U32(m_parts[0], 4), total / 3);
        m_at = 8;
        for (size_t i = 0; i < count; ++i) {
            std::uint16_t length = 0;
            std::uint8_t flags = 0;
            if (!Word(length) || !Byte(flags))
                break;
            std::uint16_t runs = 0;
            std::uint32_t phonetic = 0;
            if ((flags & 0x08) && !Word(runs))
                break;
            if ((flags & 0x04) && !Long(phonetic))
                break;
            QString text;
            bool wide = flags & 0x01;
            while (size_t(text.size()) < length) {
                if (m_at >= Part().size()) {
                    // The characters go on in the next record, with their width.
                    if (++m_part >= m_parts.size() || Part().empty())
                        return strings;
                    wide = std::uint8_t(Part()[0]) & 0x01;
                    m_at = 1;
                    continue;
                }
                if (wide) {
                    std::uint16_t c = 0;
                    if (!Word(c))
                        return strings;
                    text += QChar(c);
                } else {
                    text += QChar(char16_t(std::uint8_t(Part()[m_at++])));
                }
            }
            if (!Skip(size_t(runs) * 4) || !Skip(phonetic))
                break;
            strings.push_back(std::move(text));
        }
        return strings;
    }

private:
    std::string_view Part() const { return m_part < m_parts.size() ? m_parts[m_part] : std::string_view(); }
    // Bytes taken across records, as everything but characters may be.
    bool Take(unsigned char* out, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            while (m_at >= Part().size()) {
                if (++m_part >= m_parts.size())
                    return false;
                m_at = 0;
            }
            out[i] = std::uint8_t(Part()[m_at++]);
        }
        return true;
    }
    bool Byte(std::uint8_t& v) { return Take(&v, 1); }
    bool Word(std::uint16_t& v)
    {
        unsigned char b[2];
        if (!Take(b, 2))
            return false;
        v = std::uint16_t(b[0] | b[1] << 8);
        return true;
    }
    bool Long(std::uint32_t& v)
    {
        unsigned char b[4];
        if (!Take(b, 4))
            return false;
        v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
        return true;
    }
    bool Skip(size_t n)
    {
        while (n > 0) {
            if (m_at >= Part().size()) {
                if (++m_part >= m_parts.size())
                    return false;
                m_at = 0;
                continue;
            }
            const size_t step = std::min(n, Part().size() - m_at);
            m_at += step;
            n -= step;
        }
        return true;
    }

    std::vector<std::string_view> m_parts;
    size_t m_part = 0, m_at = 0;
};

// An RK number: 30 bits of an integer or of a double's high bits, perhaps
// hundredths. An integer RK is given as an integer, as FreeXL does.
CDbVariant RkNumber(std::uint32_t rk)
{
    const bool hundredths = rk & 1;
    if (rk & 2) {
        const std::int32_t whole = std::int32_t(rk & 0xFFFFFFFCu) / 4;
        return hundredths ? CDbVariant(whole / 100.0) : CDbVariant(int(whole));
    }
    const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    return CDbVariant(hundredths ? number / 100 : number);
}

const char* ErrorText(unsigned code)
{
    switch (code) {
    case 0x00: return "#NUL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALEUR!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NOM?";
    case 0x24: return "#NOMBRE!";
    case 0x2A: return "#N/A";
    default: return "#N/A";
    }
}

CDbVariant Boolean(bool value) { return CDbVariant::Of(VT_BOOL, value ? -1 : 0); }

} // namespace

bool ReadXlsStoredValues(std::string_view file, XlsStoredValues& values, bool everyCell)
{
    values = XlsStoredValues();
    // Excel 2.x to 4.0 wrote the records alone, without a compound file.
    const unsigned first = U16(file, 0);
    if ((first == 0x0009 || first == 0x0209 || first == 0x0409) && U16(file, 2) >= 4 && U16(file, 2) <= 16) {
        values.version = first == 0x0409 ? 4 : first == 0x0209 ? 3 : 2;
        return true;
    }
    CompoundFile compound(file);
    std::string stream;
    if (!compound.Open() || (!compound.Stream(u"Workbook", stream) && !compound.Stream(u"Book", stream)))
        return false;
    const std::string_view biff(stream);
    // The globals: the version, the code page and where each sheet starts.
    if (U16(biff, 0) != 0x0809 && U16(biff, 0) != 0x0409 && U16(biff, 0) != 0x0209 && U16(biff, 0) != 0x0009)
        return false;
    const unsigned bofVersion = U16(biff, 4);
    values.version = U16(biff, 0) == 0x0809 ? (bofVersion == 0x0600 ? 8 : bofVersion == 0x0500 ? 5 : 0)
                                            : U16(biff, 0) == 0x0409 ? 4 : U16(biff, 0) == 0x0209 ? 3 : 2;
    if (values.version < 5)
        return true; // told by its version; no sheet read
    unsigned codePage = CodePage::Ansi;
    std::vector<std::uint32_t> starts;
    // Each cell format's number format, and the kinds of the workbook's own.
    std::vector<unsigned> cellFormats;
    std::map<unsigned, XlsDateFormat> customFormats;
    SharedStrings sst;
    unsigned previous = 0;
    size_t at = 0;
    while (at + 4 <= biff.size()) {
        const unsigned id = U16(biff, at), length = U16(biff, at + 2);
        const std::string_view data = biff.substr(at + 4, length);
        at += 4 + size_t(length);
        if (id == 0x000A)
            break;
        if (id == 0x003C && previous == 0x00FC) {
            if (everyCell)
                sst.Add(data);
            continue;
        }
        previous = id;
        if (id == 0x00FC && everyCell) {
            sst.Add(data);
        } else if (id == 0x002F) {
            values.passwordProtected = true;
        } else if (id == 0x0042 && data.size() >= 2) {
            const unsigned cp = U16(data, 0);
            codePage = cp == 1200 || cp == 0x8000 || cp == 0x8001 || cp == 367 ? CodePage::Ansi : cp;
        } else if (id == 0x0022 && data.size() >= 2) {
            values.dates1904 = U16(data, 0) == 1;
        } else if (id == 0x041E && data.size() >= 3) {
            const XlsDateFormat kind = FormatKind(BiffText(data, 2, values.version >= 8 ? 2 : 1, values.version, codePage));
            if (kind != XlsDateFormat::None && customFormats.size() < 65536)
                customFormats[U16(data, 0)] = kind;
        } else if (id == 0x00E0 && data.size() >= 4) {
            if (cellFormats.size() < 65536)
                cellFormats.push_back(U16(data, 2));
        } else if (id == 0x0085 && data.size() >= 8) {
            if (values.sheetNames.size() >= 65535)
                return false;
            starts.push_back(U32(data, 0));
            values.sheetNames.push_back(CString::FromQString(BiffText(data, 6, 1, values.version, codePage)));
        }
    }
    values.sheets.resize(starts.size());
    values.sheetRead.assign(starts.size(), false);
    const std::vector<QString> strings = everyCell ? sst.Read() : std::vector<QString>();
    auto formatOf = [&](unsigned cellFormat) {
        return cellFormat < cellFormats.size() ? FormatKind(cellFormats[cellFormat], customFormats)
                                               : XlsDateFormat::None;
    };
    auto text = [](std::vector<XlsStoredCell>& cells, unsigned row, unsigned column, const QString& t) {
        cells.push_back({row, column, CDbVariant(CString::FromQString(t)), XlsDateFormat::None, DbLosesCharacters(t)});
    };
    // Sheets may say they start anywhere, even at the same place: the
    // records walked and the cells kept in all are bounded.
    size_t walked = 0, kept = 0;
    constexpr size_t kMaxWalked = size_t(16) << 20;
    std::set<std::uint32_t> seen;
    for (size_t s = 0; s < starts.size(); ++s) {
        size_t pos = starts[s];
        if (U16(biff, pos) != 0x0809 || !seen.insert(starts[s]).second)
            continue;
        std::vector<XlsStoredCell>& cells = values.sheets[s];
        // A formula whose text result follows in the next STRING record.
        bool stringPending = false;
        unsigned pendingRow = 0, pendingColumn = 0;
        pos += 4 + size_t(U16(biff, pos + 2));
        while (pos + 4 <= biff.size()) {
            const unsigned id = U16(biff, pos), length = U16(biff, pos + 2);
            const std::string_view data = biff.substr(pos + 4, length);
            pos += 4 + size_t(length);
            if (id == 0x000A) {
                values.sheetRead[s] = true;
                break;
            }
            if (id == 0x0809)
                break;
            if (++walked > kMaxWalked || kept + cells.size() >= size_t(DbLimits::kMaxRecords))
                return false;
            if (id == 0x0207 && stringPending) {
                text(cells, pendingRow, pendingColumn, BiffText(data, 0, 2, values.version, codePage));
                stringPending = false;
                continue;
            }
            stringPending = false;
            if (id == 0x0006 && data.size() >= 20) {
                const unsigned row = U16(data, 0), column = U16(data, 2), cellFormat = U16(data, 4);
                const std::string_view result = data.substr(6, 8);
                if (U16(result, 6) != 0xFFFF) {
                    double number = 0;
                    std::memcpy(&number, result.data(), sizeof number);
                    if (std::isfinite(number))
                        cells.push_back({row, column, CDbVariant(number), formatOf(cellFormat)});
                    continue;
                }
                switch (std::uint8_t(result[0])) {
                case 0:
                    stringPending = true;
                    pendingRow = row;
                    pendingColumn = column;
                    break;
                case 1: cells.push_back({row, column, Boolean(result[2] != 0)}); break;
                case 2: cells.push_back({row, column, CDbVariant(ErrorText(std::uint8_t(result[2])))}); break;
                case 3: cells.push_back({row, column, CDbVariant(CString())}); break;
                default: break;
                }
            } else if (id == 0x0205 && data.size() >= 8) {
                const unsigned row = U16(data, 0), column = U16(data, 2);
                if (data[7])
                    cells.push_back({row, column, CDbVariant(ErrorText(std::uint8_t(data[6])))});
                else
                    cells.push_back({row, column, Boolean(data[6] != 0)});
            } else if (!everyCell || data.size() < 6) {
                continue;
            } else if (id == 0x0204 || id == 0x00D6) {
                // LABEL and RSTRING: the text (RSTRING's runs follow it).
                text(cells, U16(data, 0), U16(data, 2), BiffText(data, 6, 2, values.version, codePage));
            } else if (id == 0x00FD && data.size() >= 10) {
                const std::uint32_t index = U32(data, 6);
                if (index < strings.size())
                    text(cells, U16(data, 0), U16(data, 2), strings[index]);
            } else if (id == 0x0203 && data.size() >= 14) {
                double number = 0;
                std::memcpy(&number, data.data() + 6, sizeof number);
                if (std::isfinite(number))
                    cells.push_back({U16(data, 0), U16(data, 2), CDbVariant(number), formatOf(U16(data, 4))});
            } else if (id == 0x027E && data.size() >= 10) {
                cells.push_back({U16(data, 0), U16(data, 2), RkNumber(U32(data, 6)), formatOf(U16(data, 4))});
            } else if (id == 0x00BD) {
                // MULRK: a format and an RK number a column, from the first.
                const unsigned row = U16(data, 0);
                unsigned column = U16(data, 2);
                for (size_t p = 4; p + 6 <= data.size() - 2 && column < 65536; p += 6, ++column) {
                    if (kept + cells.size() >= size_t(DbLimits::kMaxRecords))
                        return false;
                    cells.push_back({row, column, RkNumber(U32(data, p + 2)), formatOf(U16(data, p))});
                }
            }
        }
        kept += cells.size();
    }
    return true;
}
