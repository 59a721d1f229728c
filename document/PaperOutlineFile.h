#pragma once
// The outlines drawn for a paper product, read from the little-endian file
// beside its picture (".rma"): a count, then for each outline a point count
// m, m points (the last one closes the outline and repeats the first) and
// the place of the outline on the page.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

#include <string>

#include <vector>

class CFile;

struct PaperOutline {
    std::vector<CPoint> vertices; // the m - 1 vertices, the closing point left out
    CPoint position;
};

// Outlines a file may hold, and points an outline may have.
constexpr int kMaxPaperOutlines = 1000;
constexpr int kMaxPaperOutlinePoints = 100000;

// The outlines of the file from its current position: reading ends at the
// first record that is damaged (fewer than two points, more than the cap,
// or longer than what remains of the file), keeping those before it.
std::vector<PaperOutline> ReadPaperOutlines(CFile& file);
// The same from a path; no outline when the file cannot be opened.
std::vector<PaperOutline> ReadPaperOutlineFile(const char* path);

// The file layout ReadPaperOutlines reads, for outlines of n vertices each:
// every part with its own count (n + 1, the first vertex closing it), its
// points and its position, so that each part comes back whole.
std::string FormatPaperOutlines(const std::vector<PaperOutline>& outlines);
// The outline file's name for a paper picture: the base name only, in lower
// case, ".png" replaced by (or else followed by) ".rma"; empty when no name
// is left.
CString PaperOutlineFileName(const CString& pictureName);
