/*
 * Reads comma-separated grid lines into records, copies the records into the item array, and
 * writes such an array back as lines. ReadGridFile has to come before FillGridItems, which
 * otherwise finds no records; WriteGridFile takes the array, not the records. Reader and writer
 * share no table of fields, so a change to the field order in one has to be made in the other.
 */
#include "data/CGridList.h"

#include "data/CGridItemArray.h"
#include "platform/afx/SafeSave.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {

// atoi's reading (leading blanks, sign, digits, the rest ignored), with a
// number beyond 32 bits read as 0.
int ReadGridInt(const CString& field)
{
    const char* text = field;
    // strtoll sets errno on overflow but does not clear it, so a leftover ERANGE would otherwise
    // turn a good number into 0.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return int(value);
}

struct PredefinedGrid {
    int id;
    const char* name;
    int stepX, stepY, labelWidth, labelHeight, sheetWidth, sheetHeight, originX, originY;
};

// Used when the grid file gives none; the first two lie across A4.
constexpr PredefinedGrid kPredefinedGrids[] = {
    {0, "Plivora/2", 14800000, 21000000, 14800000, 21000000, 29700000, 21000000, 0, 0},
    {1, "Plivora/3", 9900000, 21000000, 9900000, 21000000, 29700000, 21000000, 0, 0},
    {2, "Business Cards", 9500000, 5400000, 8500000, 5400000, 21000000, 29700000, 1400, 1400},
    {3, "Compliment slips", 21000000, 9900000, 21000000, 9900000, 21000000, 29700000, 0, 0},
    {4, "Labels 14", 10200000, 3800000, 10200000, 3800000, 21000000, 29700000, 500, 1700},
    {5, "Labels 8", 10500000, 7200000, 10500000, 7200000, 21000000, 29700000, 800, 1800},
    {6, "Custom Size", 10000000, 10000000, 10000000, 10000000, 21000000, 29700000, 0, 0},
};

} // namespace

int CountLabels(int sheet, int label, int origin, int step)
{
    if (step <= 0)
        return 1;
    // The 1000 absorbs small excesses: a sheet of 21000000 with label and step of 10500000 and
    // origin 800 gives 10500200 / 10500000 + 1 = 2, where without it the answer would be 1. The
    // sum is made in 64 bits so that large operands do not overflow.
    const long long count = (static_cast<long long>(sheet) - label - origin + 1000) / step + 1;
    return int(std::clamp<long long>(count, INT_MIN, INT_MAX));
}

int SplitCommaFields(CStringArray& fields, const CString& line)
{
    fields.RemoveAll();
    CString rest = line;
    // An empty rest ends the loop without adding a field, so "a,b," gives two fields, while "a,,b"
    // gives three with the middle one empty.
    while (!rest.IsEmpty()) {
        const int comma = rest.Find(',');
        if (comma < 0) {
            fields.Add(rest);
            break;
        }
        fields.Add(rest.Left(comma));
        rest = rest.Mid(comma + 1);
        rest.TrimLeft();
    }
    return int(fields.GetSize());
}

void CGridList::ReadGridFile(const CString& path)
{
    // Records are appended to those already held. The flag ends as 1 once the file has been read,
    // even when no line was accepted.
    m_bLoaded = 0;
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    CStringArray fields;
    while (!file.atEnd()) {
        CString line(file.readLine().constData()); // the file's own code page, as names are kept
        line.Trim();
        if (line.IsEmpty() || line[0] == ';')
            continue;
        if (SplitCommaFields(fields, line) < 14)
            continue;
        const auto number = [&](int i) { return ReadGridInt(fields[i]); };
        CGrid g;
        g.id = number(0);
        g.name = fields[1];
        g.originX = number(2);
        g.originY = number(3);
        g.stepX = number(4);
        g.stepY = number(5);
        g.columns = number(6);
        g.rows = number(7);
        g.labelWidth = number(8);
        g.labelHeight = number(9);
        g.sheetWidth = number(10);
        g.sheetHeight = number(11);
        g.flag = number(12) == 1 ? 1 : 0;
        g.optionA = number(13);
        g.optionB = fields.GetSize() > 14 ? number(14) : 0;
        if (g.labelWidth <= 0 || g.labelHeight <= 0 || g.sheetWidth <= 0 || g.sheetHeight <= 0)
            continue;
        // Counts of 0 or less ask for as many as fit. The clamp below also holds for counts given
        // by the file.
        if (g.columns <= 0)
            g.columns = CountLabels(g.sheetWidth, g.labelWidth, g.originX, g.stepX);
        if (g.rows <= 0)
            g.rows = CountLabels(g.sheetHeight, g.labelHeight, g.originY, g.stepY);
        g.columns = std::clamp(g.columns, 1, 999);
        g.rows = std::clamp(g.rows, 1, 999);
        m_grids.push_back(g);
    }
    m_bLoaded = 1;
}

void CGridList::FillGridItems(CGridItemArray& items) const
{
    items.DeleteAll();
    if (m_grids.empty()) {
        // The predefined grids pass counts of 0, and the return skips the sort so that the table's
        // order stays.
        for (const PredefinedGrid& p : kPredefinedGrids)
            items.Add(p.stepX, p.stepY, p.labelWidth, p.labelHeight, p.sheetWidth, p.sheetHeight, p.originX,
                          p.originY, 0, 0, p.name, p.id, 0, 0, 0);
        return;
    }
    for (const CGrid& g : m_grids)
        items.Add(g.stepX, g.stepY, g.labelWidth, g.labelHeight, g.sheetWidth, g.sheetHeight, g.originX,
                      g.originY, g.flag, g.optionA, g.name, g.id, g.optionB, g.columns, g.rows);
    items.SortByName();
}

namespace {

CString GridLine(const CGridItem& g, const CString& name)
{
    CString text;
    // The order has to match the indices in ReadGridFile. The thirteenth field is a fixed 1, so a
    // grid is read back with its flag set, whatever the item held.
    text.Format("%i,%s,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,1,%i,%i", g.m_id, (LPCTSTR)name, g.m_originX, g.m_originY,
                g.m_stepX, g.m_stepY, g.m_columns, g.m_rows, g.m_labelWidth, g.m_labelHeight, g.m_sheetWidth,
                g.m_sheetHeight, g.m_optionA, g.m_optionB);
    return text;
}

} // namespace

// The limit works out at 255 - 158 = 97 characters.
CString GridNameThatFits(const CGridItem& g) { return g.m_name.Left(kGridNameMax); }

CString FormatGridLine(const CGridItem& g) { return GridLine(g, GridNameThatFits(g)) + "\r\n"; }

BOOL WriteGridFile(const CString& path, const CGridItemArray& grids)
{
    std::string bytes;
    for (INT_PTR i = 0; i < grids.GetSize(); ++i) {
        const CString line = FormatGridLine(*grids[i]);
        bytes.append(static_cast<const char*>(line), size_t(line.GetLength()));
    }
    SafeSave save(path.ToQString().toStdString());
    const int fd = save.CreateTemp();
    if (fd < 0)
        return FALSE;
    size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. An
    // interrupted call is tried again; any other failure leaves done short, and nothing is
    // committed.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    if (done != bytes.size())
        return FALSE; // the temporary file goes with save
    return save.Commit() ? TRUE : FALSE;
}
