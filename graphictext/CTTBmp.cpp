/*
 * Paints a picture through the letter shapes of a text block, leaving the text work to the base
 * class. Drawing has the block set its outlines as the clip region, paints the picture record
 * within it, then strokes the outlines on top. The record is owned by the object: reading from an
 * archive, copying and conversion fill a new one and swap it in when complete, so a failed read
 * does not lose the old one. Conversion from a block copies the block before it puts the new
 * picture in place.
 */
#include "graphictext/CTTBmp.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "pictures/CDIB.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"

IMPLEMENT_SERIAL(CTTBmp, CTTBlock, VERSIONABLE_SCHEMA | 10)

namespace {

// The picture record's version this program writes.
constexpr int kTtbPictureVersion = 10;
constexpr COLORREF kTtbNoColor = COLORREF(-1);
BOOL g_ttbReloadFailed = FALSE;

} // namespace

CTTBmp::CTTBmp() : m_pPicture(std::make_unique<CDIB>()) {}

CTTBmp::~CTTBmp() = default;

BOOL CTTBmp::HasPicture() const { return m_pPicture->m_bmpDisplay.Flags.Allocated ? TRUE : FALSE; }

BOOL CTTBmp::LastReloadFailed() { return g_ttbReloadFailed; }

void CTTBmp::Serialize(CArchive& ar)
{
    CTTBlock::Serialize(ar);
    if (ar.IsStoring()) {
        m_pPicture->Serialize(ar, kTtbPictureVersion);
        return;
    }
    // The record is read into a local, so that an exception halfway leaves m_pPicture as it was.
    auto picture = std::make_unique<CDIB>();
    picture->Serialize(ar, GetFormatVersion());
    m_pPicture = std::move(picture);
}

void CTTBmp::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                  COLORREF color, INT_PTR flag)
{
    if (!HasPicture() || GetChildCount() < 2) {
        CTTBlock::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
        return;
    }
    CRect device, clipDevice;
    // The block moves by x and y while the clip does not: the clip is already in the coordinates
    // the block is drawn in. With m_rect.left 100, x 50 and xOrigin 30, the left edge is 120
    // document units before the zoom.
    DocToDeviceRect(device, m_rect.left + x - xOrigin, m_rect.top + y - yOrigin, m_rect.right + x - xOrigin,
                    m_rect.bottom + y - yOrigin, zoom);
    DocToDeviceRect(clipDevice, clip.left - xOrigin, clip.top - yOrigin, clip.right - xOrigin,
                    clip.bottom - yOrigin, zoom);
    // IntersectRect below expects rectangles whose left and top are not past their right and
    // bottom.
    device.NormalizeRect();
    clipDevice.NormalizeRect();

    // The characters leave the union of their outlines as the clip region
    // (an extruded character draws its extrusion first); the caller's own
    // clip comes back afterwards.
    const int saved = pDC->SaveDC();
    CTTBlock::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, 8, color, 1);
    RECT box{};
    // An empty region or a failed call skips the painting, but the saved context is restored
    // either way. The picture is stretched over device; common merely limits the part painted.
    const int kind = pDC->GetClipBox(&box);
    CRect common;
    if (kind != NULLREGION && kind != ERROR && common.IntersectRect(CRect(box), clipDevice))
        m_pPicture->Paint(pDC, &device, &common, CDIB::kPaintClipRegion);
    pDC->RestoreDC(saved);

    // The outline pass waits for RestoreDC: a stroke straddles its contour, and under the letters'
    // clip region its outer half would be cut off.
    if (m_settings.m_lineWidth > 0)
        CTTBlock::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, 0x10, color, flag);
}

void CTTBmp::CopyTo(CDraw* pTarget)
{
    CTTBlock::CopyTo(pTarget);
    // A target of another class receives the block part alone.
    if (auto* pDest = dynamic_cast<CTTBmp*>(pTarget))
        pDest->SetPictureFrom(*m_pPicture);
}

BOOL CTTBmp::SupportsFill(BOOL mode) { return CDraw::SupportsFill(mode); }

BOOL CTTBmp::LoadPictureFile(const CString& path) { return m_pPicture->LoadImageFile(path) ? TRUE : FALSE; }

void CTTBmp::SetPictureFrom(const CDIB& picture)
{
    // A fresh record: a source without a frame leaves none behind.
    auto copy = std::make_unique<CDIB>();
    picture.CopyTo(copy.get());
    m_pPicture = std::move(copy);
}

void CTTBmp::TakeOverBlock(CTTBlock* pSource)
{
    if (!pSource || pSource == this)
        return;
    // CopyTo is virtual, so a source that is itself a CTTBmp brings its picture along.
    pSource->CopyTo(this);
    m_bLiveUpdate = TRUE;
}

BOOL CTTBmp::CreateFromBlock(CTTBlock* pSource, const CString& path)
{
    // The picture is read first, so that a file that fails leaves nothing
    // half made and the caller keeps its block.
    auto picture = std::make_unique<CDIB>();
    if (!pSource || !picture->LoadImageFile(path))
        return FALSE;
    // The new picture goes in after the copy, since the copy may replace m_pPicture with the
    // source's.
    TakeOverBlock(pSource);
    m_pPicture = std::move(picture);
    return TRUE;
}

void CTTBmp::RecolorIfMarked(BYTE mark, COLORREF color, INT_PTR value, LPCTSTR text, COLORREF second)
{
    if (color != kTtbNoColor) {
        CDraw::RecolorIfMarked(mark, color, value, text, second);
        return;
    }
    if (GetColorMark() != mark || !text || !*text)
        return;
    // The flag is shared by the whole class and holds the outcome of the latest reload; objects
    // with another mark leave it as it is.
    g_ttbReloadFailed = LoadPictureFile(CString(text)) ? FALSE : TRUE;
}

void CTTBmp::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_TTBMP))
        return;
    if (!HasUniformStyle() || m_pDeformation)
        menu.DeleteItem(ID_TEXT_VERTICAL);
    if (m_pDeformation) {
        if (m_PostTransform != CTransformator() || m_pDeformation->GetTypeCode() == kTransfoSpesCercle)
            menu.DeleteItem(ID_DEFORMATION_EDIT);
        menu.DeleteItem(ID_DEFORMATION_CIRCLE);
    } else {
        menu.DeleteItem(ID_DEFORMATION_EDIT);
        if (m_nAlignment == 4) {
            menu.DeleteItem(ID_DEFORMATION_CIRCLE);
        } else if (m_nLastLine != 0) {
            menu.DeleteItem(ID_DEFORMATION_CIRCLE);
            menu.DeleteItem(ID_DEFORMATION_SPIRAL);
            menu.DeleteItem(ID_DEFORMATION_BEZIER);
        }
    }
    if (AppState().IsHtmlMail()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
    }
    // The deletions above can leave separators side by side or at an end, so this comes after
    // them.
    menu.RemoveExtraSeparators();
    TrackObjectMenu(menu, {100, 564, 620, 635, 719, 641, 555}, pWnd, point);
}
