#pragma once
// What the recent-documents strip and the template browser share: document
// previews as thumbnails, shown darkened and brightened when chosen, each
// fitted into a square cell with a drop shadow.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/imaging/LeadBitmap.h"

class CDC;

namespace thumbnails {

// A chosen thumbnail is brightened by this much, the others darkened.
constexpr int kIntensity = 75;

// The document's preview, darkened; FALSE when it holds none.
BOOL LoadPreview(const CString& path, struct_LEAD_Bitmap& bitmap);
// A blank page standing for a document without a preview.
void MakePlaceholder(struct_LEAD_Bitmap& bitmap);
// The picture's rectangle in a square cell: the longer side fills the cell,
// the proportions are kept, the centre is the cell's.
CRect FitInCell(int width, int height, const CRect& cell);
// A black shadow 5 pixels right and down, then the picture clipped to its
// rectangle, or to the ellipse of it (round).
void Draw(CDC& dc, const struct_LEAD_Bitmap& bitmap, const CRect& rect, bool round);

} // namespace thumbnails
