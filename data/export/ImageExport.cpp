/*
 * Turns a page, its selection or an original picture into a picture file, and estimates that
 * file's size. ExportPageImage and EstimateExportSize both branch on choice.source: the original
 * picture is encoded directly, anything else first goes through RenderExportBitmap into a bitmap
 * that OwnedBitmap frees on return. The small helpers settle the pixel size, the final path and
 * the kind of file beforehand.
 */
#include "data/export/ImageExport.h"

#include "document/CPage.h"
#include "drawing/CTmpGroup.h"
#include "pictures/CBackBmp.h"
#include "pictures/CDIB.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadFile.h"

#include <QByteArray>

#include <cmath>

namespace {

// The page's drawing as the export sees it: paper and fields as printed.
constexpr int kExportDrawFlags = 0x101;

// Frees the kit's bitmap however the export ends.
struct OwnedBitmap {
    struct_LEAD_Bitmap bitmap;
    ~OwnedBitmap() { L_FreeBitmap(&bitmap); }
};

} // namespace

// The result is borrowed: it points into the page's background or the selected picture, so a
// choice holding it as pCandidate must not be used after that object is gone. Two or more selected
// objects give null, even when the page shows a background.
const struct_LEAD_Bitmap* FindExportCandidate(CPage& page)
{
    const struct_LEAD_Bitmap* pBitmap = nullptr;
    CTmpGroup* pGroup = page.GetSelectionGroup();
    if (pGroup->GetChildCount() == 0) {
        if (page.m_pBackground && page.m_bHasBackground && page.m_bShowBackground)
            pBitmap = &page.m_pBackground->m_dib.m_bmpOriginal;
    } else if (pGroup->GetChildCount() == 1) {
        POSITION pos = nullptr;
        pGroup->GetFirstChildPosition(&pos);
        if (const CDIB* pDib = pos ? GetObjectDIB(pGroup->GetNextChild(&pos)) : nullptr)
            pBitmap = &pDib->m_bmpOriginal;
    }
    return pBitmap && pBitmap->Flags.Allocated ? pBitmap : nullptr;
}

int ExportPixels(double length, int resolution)
{
    // A centimetre is 1,000,000 units and an inch 2.54 cm. A length of 21,000,000 at 150 dpi gives
    // 1240.16, and adding 0.5 before the cut rounds it to 1240.
    return int(std::trunc(length / 1000000.0 / 2.54 * resolution + 0.5));
}

CString ExportTargetPath(const CString& path, const CString& extension)
{
    CString upper = extension;
    upper.MakeUpper();
    const QString suffix = QLatin1Char('.') + upper.ToQString();
    // "photo.png" with "PNG" stays as it is, while "photo.v2" becomes "photo.v2.PNG": another
    // ending is kept as part of the name.
    if (path.ToQString().endsWith(suffix, Qt::CaseInsensitive))
        return path;
    return path + "." + upper;
}

CString ExportKind(const CString& typedName, const CString& extension)
{
    const QString name = typedName.ToQString();
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "photo.jpg" gives "JPG". "my.dir/photo", whose dot belongs to the folder, and "photo.", with
    // nothing after the dot, both fall back to the chosen extension.
    CString kind = dot > slash && dot + 1 < name.size() ? CString::FromQString(name.mid(dot + 1)) : extension;
    kind.MakeUpper();
    return kind;
}

bool RenderExportBitmap(CPage& page, const ImageExportChoice& choice, int width, int height, int resolution,
                        struct_LEAD_Bitmap* pBitmap)
{
    // The size is checked for 32 bits per pixel before the page is drawn, so a refused size costs
    // no allocation.
    if (width <= 0 || height <= 0 || L_CheckBitmapSize(width, height, 32) != SUCCESS)
        return false;
    // The whole page is drawn with all its objects; "other objects" adds the
    // rest of the page to a selection.
    const int bPageDrawing = choice.source == 0 ? 1 : choice.bOthers;
    page.RenderToBitmap(pBitmap, width, height, choice.source == 0, choice.bBackground, bPageDrawing,
                        kExportDrawFlags, resolution);
    return pBitmap->Flags.Allocated;
}

ImageExportResult ExportPageImage(CPage& page, const ImageExportChoice& choice, const CString& path,
                                  const CString& kind)
{
    if (choice.source == 2) {
        if (!choice.pCandidate)
            return ImageExportResult::Failed;
        // The original is saved without rendering and at quality 2, whatever choice.quality, width
        // and height hold.
        return CDIB::SaveImageFile(path, choice.pCandidate, 2) ? ImageExportResult::Written
                                                               : ImageExportResult::Failed;
    }
    if (kind == "WMF") {
        if (page.GetSelectionGroup()->GetChildCount() == 0)
            return ImageExportResult::Nothing;
        return page.ExportSelectionMetafile(path) ? ImageExportResult::Written : ImageExportResult::Failed;
    }
    OwnedBitmap owned;
    // RenderExportBitmap answers false both for a refused size and for a bitmap that was not
    // allocated; asking the kit about the size again tells TooLarge from Failed.
    if (!RenderExportBitmap(page, choice, choice.width, choice.height, choice.resolution, &owned.bitmap))
        return L_CheckBitmapSize(choice.width, choice.height, 32) == SUCCESS ? ImageExportResult::Failed
                                                                             : ImageExportResult::TooLarge;
    return CDIB::SaveImageFile(path, &owned.bitmap, choice.quality) ? ImageExportResult::Written
                                                                   : ImageExportResult::Failed;
}

long long EstimateExportSize(CPage& page, const ImageExportChoice& choice)
{
    const int format = GetExportFormat(choice.extension);
    if (choice.source == 2) {
        if (!choice.pCandidate || format < 0)
            return 0;
        QByteArray bytes;
        L_SaveBitmapMemory(&bytes, choice.pCandidate, format, 0, 2);
        return bytes.size();
    }
    OwnedBitmap owned;
    // The estimate renders and encodes the whole picture in memory, so it costs about as much as
    // the export itself. The rendering comes before the format test, so a size over the limits
    // gives -1 for a metafile too.
    if (!RenderExportBitmap(page, choice, choice.width, choice.height, 0, &owned.bitmap))
        return -1;
    if (format < 0)
        return 0; // a metafile's size is not known before it is written
    QByteArray bytes;
    L_SaveBitmapMemory(&bytes, &owned.bitmap, format, 0, choice.quality);
    return bytes.size();
}
