#pragma once
// Pages, selections and pictures saved as picture files: what the export
// dialog chose, the pixel size of a length, the file's final name, the
// rendering, saving by extension and the size estimate. No dialog here: the
// document's command asks for the choice through the user services.
#include "platform/afx/CString.h"

class CPage;
struct struct_LEAD_Bitmap;

struct ImageExportChoice {
    int source = 0;      // 0 the page, 1 the selection, 2 the original picture alone
    int bBackground = 1; // draw the paper
    int bOthers = 0;     // draw through the page's drawing, not only the selection
    int resolution = 150;
    int width = 0, height = 0; // pixels
    CString extension = "PNG"; // three upper-case letters
    int quality = 2;           // the kit's quality factor, 2 best to 255 smallest
    const struct_LEAD_Bitmap* pCandidate = nullptr; // the original picture (source 2)
};

enum class ImageExportResult {
    Written,   // the file is complete
    Nothing,   // nothing to write (a metafile of no selection)
    TooLarge,  // refused before any allocation
    Failed,    // the save failed; nothing of it is left
};

// The picture whose original can be exported alone: the selected object
// when it is the only one and a picture, else (nothing selected) the page's
// shown background; null when there is none or it holds no pixels.
const struct_LEAD_Bitmap* FindExportCandidate(CPage& page);
// Pixels of a length in document units at a resolution in dots per inch.
int ExportPixels(double length, int resolution);
// The chosen path, with "." and the upper-case extension appended unless it
// already ends with it (case-insensitively).
CString ExportTargetPath(const CString& path, const CString& extension);
// The writer: the extension of the typed name, upper-cased, or the chosen
// extension when the name has none.
CString ExportKind(const CString& typedName, const CString& extension);
// Writes the page, its selection or the original picture to path; kind
// "WMF" writes the selection as a placeable metafile.
ImageExportResult ExportPageImage(CPage& page, const ImageExportChoice& choice, const CString& path,
                                  const CString& kind);
// The size in bytes of the file the choice would write, or -1 when the
// picture is over the imaging kit's limits (nothing is then allocated).
long long EstimateExportSize(CPage& page, const ImageExportChoice& choice);
// The picture of the choice, rendered at its pixel size (no resolution
// stamp unless given); FALSE over the kit's limits.
bool RenderExportBitmap(CPage& page, const ImageExportChoice& choice, int width, int height, int resolution,
                        struct_LEAD_Bitmap* pBitmap);
