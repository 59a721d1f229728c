#include "app/CommandLine.h"

#include <cstdio>

namespace {

// Reads exactly count integers after the switch; false when one is missing.
bool ReadNumbers(const CString& text, int* values, int count)
{
    const char* p = LPCTSTR(text) + 2;
    for (int i = 0; i < count; ++i) {
        int used = 0;
        if (std::sscanf(p, "%d%n", &values[i], &used) != 1)
            return false;
        p += used;
    }
    return true;
}

bool PagesInRange(int pages) { return pages >= CommandLine::kMinPages && pages <= CommandLine::kMaxPages; }

// A switch is a word of its own at the start: paths here begin with '/'
// and may well hold "/N" ("/home/Nathalie/...").
bool StartsWithSwitch(const CString& text, const char* sw)
{
    return text.Left(2) == sw && (text.GetLength() == 2 || text[2] == ' ');
}

} // namespace

CommandLine CommandLine::Parse(const CString& text)
{
    CommandLine line;
    CString rest = text;
    rest.Trim();
    if (StartsWithSwitch(rest, "/A")) {
        line.advancedMode = true;
        rest = rest.Mid(2);
        rest.Trim();
    }
    if (rest.IsEmpty())
        return line;
    if (StartsWithSwitch(rest, "/N")) {
        int values[2] = {};
        line.kind = ReadNumbers(rest, values, 2) && PagesInRange(values[0]) ? NewOnPaper : Refused;
        line.pages = values[0];
        line.paperId = values[1];
        return line;
    }
    if (StartsWithSwitch(rest, "/G")) {
        int values[11] = {};
        line.kind = ReadNumbers(rest, values, 11) && PagesInRange(values[0]) ? NewOnGrid : Refused;
        line.pages = values[0];
        for (int i = 0; i < 10; ++i)
            line.grid[size_t(i)] = values[i + 1];
        return line;
    }
    line.kind = Document;
    line.path = rest;
    return line;
}
