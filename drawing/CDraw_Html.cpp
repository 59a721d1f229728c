// Page objects in an HTML page: each one a PNG picture of itself in an
// absolutely placed DIV, with an image map when it carries a link.
#include "drawing/CDraw.h"

#include "document/CPage.h"
#include "drawing/HtmlText.h"
#include "platform/afx/CodePage.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadFile.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <algorithm>

namespace {

// Renders a page object to a bitmap, saves it as a PNG and appends the markup that shows it.
// ExportHtml leads: it has the picture drawn, SaveHtmlPicture writes it and gives back the address
// for the img tag, and AppendHtmlDiv places it on the page. File name and markup share the number
// read from the z-index counter at the start. The counter moves on in the last step, so an object
// that is skipped or fails uses up no number.
constexpr COLORREF kHtmlBackground = 0x030201; // made transparent in the picture
constexpr int kTextOnly = 2;
constexpr int kRelativePositions = 1;
const char* const kLinkPrefix = "LINK:";

// The last component of the pictures' folder, percent-encoded as UTF-8.
CString EncodedFolderName(const CString& folder)
{
    CString trimmed = folder;
    // Trailing separators go first, or the last component would come out empty: "out/my pics/"
    // gives "my%20pics".
    while (trimmed.GetLength() > 1 && (trimmed.Right(1) == "/" || trimmed.Right(1) == "\\"))
        trimmed = trimmed.Left(trimmed.GetLength() - 1);
    const int slash = std::max(trimmed.ReverseFind('/'), trimmed.ReverseFind('\\'));
    const QString name = trimmed.Mid(slash + 1).ToQString();
    return CString(QUrl::toPercentEncoding(name).constData());
}

} // namespace

BOOL CDraw::ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                       CStringArray* pFiles, int options, BOOL bSmooth)
{
    // An object with nothing to show counts as exported; FALSE is kept for a picture that could
    // not be made or saved.
    if (options & kTextOnly)
        return TRUE;
    CRect r;
    GetRect(&r);
    if (r.IsRectEmpty())
        return TRUE;
    // The z-index this object takes is unique in the export: it names the
    // picture, the map and the DIV.
    const int identity = *pZIndex;
    struct_LEAD_Bitmap bitmap;
    // Zoom 1000 is one pixel per document unit. Smoothing draws three times larger and shrinks
    // afterwards: 200 units at scale 0.5 are drawn about 300 pixels wide, then resampled to 100.
    // On failure the bitmap is already freed or was never created.
    if (!RenderToBitmapScaled(&bitmap, (bSmooth ? scale * 3 : scale) * 1000, kHtmlBackground))
        return FALSE;
    if (bSmooth) {
        const int width = std::max(1, int((double(r.right) - r.left) * scale + 0.5));
        const int height = std::max(1, int((double(r.bottom) - r.top) * scale + 0.5));
        L_SizeBitmap(&bitmap, width, height, SIZE_RESAMPLE);
    }
    unsigned colours = 0;
    L_GetBitmapColorCount(&bitmap, &colours);
    // A picture of a single colour stays opaque; otherwise the background colour becomes the
    // transparent one.
    bitmap.Flags.Transparency = colours > 1;
    bitmap.Transparency = kHtmlBackground;

    CString source;
    // The bitmap is freed in there whether saving works or not, so it must not be used or freed
    // after this call.
    if (!SaveHtmlPicture(&bitmap, identity, folder, bForMail, pFiles, &source))
        return FALSE;
    AppendHtmlDiv(pHtml, scale, pZIndex, identity, source, options);
    return TRUE;
}

BOOL CDraw::SaveHtmlPicture(struct_LEAD_Bitmap* pBitmap, int identity, const CString& folder, BOOL bForMail,
                            CStringArray* pFiles, CString* pSource)
{
    CString fileName;
    // The number is written in hexadecimal, as in the map and DIV names: 26 gives "1a.png",
    // "Map1a" and "d1a".
    fileName.Format("%x.png", unsigned(identity));
    const CString path = folder + "/" + fileName;
    const int saved = L_SaveBitmap(path.ToQString(), pBitmap, FILE_PNG);
    L_FreeBitmap(pBitmap);
    if (saved != SUCCESS)
        return FALSE;
    // Mail refers to the picture by content id and reports its full path in pFiles, if given. A
    // page on disk uses a relative address such as "pics/1a.png", so it has to lie beside the
    // picture folder.
    if (bForMail) {
        if (pFiles)
            pFiles->Add(path);
        *pSource = "cid:" + fileName;
    } else {
        *pSource = EncodedFolderName(folder) + "/" + fileName;
    }
    return TRUE;
}

// Without a page the point comes back unchanged.
CPoint CDraw::HtmlPagePoint(CPoint at)
{
    if (CPage* pPage = GetPage()) {
        CPoint offset, part;
        pPage->GetChildOffset(&offset, this);
        pPage->GetPartOffset(part);
        at += offset;
        at -= pPage->GetSheetOrigin();
        at -= part;
    }
    return at;
}

void CDraw::AppendHtmlDiv(CString* pHtml, double scale, int* pZIndex, int identity, const CString& source,
                          int options)
{
    CRect r;
    GetRect(&r);
    const CPoint at = HtmlPagePoint(CPoint(r.left, r.top));
    CString useMap, map;
    const CString& name = GetInternalName();
    CString link = name.Left(5) == kLinkPrefix ? name.Mid(5) : CString();
    // An address typed as "www..." in an older file is a web page.
    if (link.Left(4).CompareNoCase("www.") == 0)
        link = "http://" + link;
    // A link that is refused, or none at all, leaves useMap and map empty, and the DIV then holds
    // the bare picture.
    if (IsSafeLink(link)) {
        CString coords;
        GetHtmlAreaCoords(&coords, scale);
        useMap.Format(" usemap=\"#Map%x\"", unsigned(identity));
        map.Format("\n<map name=\"Map%x\">\n<area shape=\"poly\" coords=\"%s\" href=\"%s\" target=\"_blank\">\n</map>\n",
                   unsigned(identity), HtmlEscape(coords).GetString(),
                   HtmlEscape(link).GetString());
    }
    const int top = int(at.y * scale + 0.5);
    if (options & kRelativePositions) {
        const CPage* pPage = GetPage();
        // The left edge becomes a percentage of the page width, 500 on a page 2000 wide giving
        // 25%, while the top stays in pixels. A missing page or zero width gives 0.
        const int pageWidth = pPage ? pPage->GetPageSize().cx : 0;
        const int left = pageWidth > 0 ? int(at.x * 100.0 / pageWidth + 0.5) : 0;
        pHtml->AppendFormat("\n<DIV id=\"d%x\" style=\"position:absolute; z-index:%i; left: %d%%; top: %dpx;\">",
                            unsigned(identity), (*pZIndex)++, left, top);
    } else {
        pHtml->AppendFormat("\n<DIV id=\"d%x\" style=\"position:absolute; z-index:%i; left: %dpx; top: %dpx;\">",
                            unsigned(identity), (*pZIndex)++, int(at.x * scale + 0.5), top);
    }
    pHtml->AppendFormat("<img src=\"%s\"%s border=\"0\">%s</DIV>", HtmlEscape(source).GetString(),
                        useMap.GetString(), map.GetString());
}

// The area is the object's rectangle as four corners, measured from the picture's own top left:
// 200 by 100 units at scale 0.5 give 0,0,100,0,100,50,0,50.
void CDraw::GetHtmlAreaCoords(CString* pCoords, double scale)
{
    CRect r;
    GetRect(&r);
    const double w = (double(r.right) - r.left) * scale + 0.5;
    const double h = (double(r.bottom) - r.top) * scale + 0.5;
    pCoords->AppendFormat("%d,%d,%d,%d,%d,%d,%d,%d", 0, 0, int(w), 0, int(w), int(h), 0, int(h));
}
