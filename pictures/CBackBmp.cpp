/*
 * Keeps a page's background picture turned and sized to its page. LoadBackground turns freshly
 * loaded pixels through TurnToPage, which needs only the page's state, while FitToPage works out
 * the turn from the state it last stored, so m_nTurnState has to go on describing the pixels as
 * they stand. The turns are made in m_dib, and the object's rectangle and corners are then set to
 * the page.
 */
#include "pictures/CBackBmp.h"

#include "drawing/DocUnits.h"
#include "drawing/HtmlText.h"
#include "platform/afx/CArchive.h"
#include "platform/imaging/LeadBitmap.h"

// VERSIONABLE_SCHEMA lets the archive accept records with a schema number other than 10, so
// Serialize has to check the stored version itself.
IMPLEMENT_SERIAL(CBackBmp, CTvxBmp, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr int kFirstVersionWithTurnState = 7;
constexpr int kBackgroundPercentWidth = 1, kBackgroundNotExported = 2;
enum { kTurnPlus90 = 0, kTurnMinus90 = 1, kTurnHalf = 2 };

// A square counts as landscape.
bool IsPortrait(int width, int height) { return width < height; }

} // namespace

CBackBmp::CBackBmp() { m_dib.m_bBackground = TRUE; }

void CBackBmp::SetCornersFromBase()
{
    const CRect& b = m_rcBase;
    m_corners[0] = CPoint(b.left, b.top);
    m_corners[1] = CPoint(b.right, b.top);
    m_corners[2] = CPoint(b.right, b.bottom);
    m_corners[3] = CPoint(b.left, b.bottom);
}

BOOL CBackBmp::LoadBackground(int width, int height, const CString& path, int turnState, BOOL bNotPaper)
{
    m_nTurnState = turnState & 3;
    m_bFitToLabel = bNotPaper;
    // A new picture starts unturned; a refused one keeps the old turns.
    const int turns = m_dib.m_nTurn;
    m_dib.m_nTurn = 0;
    // Set before the load, because loading already rebuilds the display, and the rebuild treats a
    // background differently.
    m_dib.m_bBackground = TRUE;
    if (path.IsEmpty() || m_dib.LoadImageFile(path) != SUCCESS) {
        m_dib.m_nTurn = turns;
        return FALSE;
    }
    m_dib.m_pOwner = this;
    m_dCacheZoom = 0.0;
    TurnToPage(width, height);
    SetFrameRect(CRect(0, 0, width, height));
    return TRUE;
}

// A 400 x 300 picture on a 210 x 297 page differs in orientation: states 0 and 1 turn it by -90,
// states 2 and 3 by +90. With equal orientation, states 0 and 3 take a half turn and 1 and 2 none.
void CBackBmp::TurnToPage(int width, int height)
{
    const bool differ =
        IsPortrait(width, height) != IsPortrait(m_dib.m_bmpDisplay.Width, m_dib.m_bmpDisplay.Height);
    if (differ)
        m_dib.QuarterTurn(m_nTurnState <= 1 ? kTurnMinus90 : kTurnPlus90);
    else if (m_nTurnState == 0 || m_nTurnState == 3)
        m_dib.QuarterTurn(kTurnHalf);
}

void CBackBmp::FitToPage(int width, int height, int turnState)
{
    if (!m_dib.m_bmpOriginal.Flags.Allocated)
        return;
    turnState &= 3;
    const bool differ =
        IsPortrait(width, height) != IsPortrait(m_dib.m_bmpDisplay.Width, m_dib.m_bmpDisplay.Height);
    if (!differ) {
        // Bit 1 is the turned flag: 1 to 3 gives 1 ^ 3 = 2 and a half turn, while a change in bit
        // 0 alone is masked off.
        if ((m_nTurnState ^ turnState) & ~1)
            m_dib.QuarterTurn(kTurnHalf);
    } else {
        // One state forward, wrapping at 4, is +90: from 3 to 0, (3 + 1) & 3 = 0. Any other
        // change, such as 0 to 3, is -90.
        m_dib.QuarterTurn(turnState == ((m_nTurnState + 1) & 3) ? kTurnPlus90 : kTurnMinus90);
        const CRect turned(0, 0, m_rect.Height(), m_rect.Width());
        m_rect = turned;
        m_rcBase = turned;
    }
    if (m_rect.Width() != width || m_rect.Height() != height) {
        m_rect = CRect(0, 0, width, height);
        m_rcBase = m_rect;
    }
    SetCornersFromBase();
    m_nTurnState = turnState;
}

void CBackBmp::Serialize(CArchive& ar)
{
    CTvxBmp::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_bFitToLabel ? 1 : 0) << DWORD(m_nTurnState);
        return;
    }
    // Older records hold neither value; a fresh object then keeps TRUE and 0.
    if (GetFormatVersion() >= kFirstVersionWithTurnState) {
        DWORD notPaper = 1, turnState = 0;
        ar >> notPaper >> turnState;
        m_bFitToLabel = notPaper != 0;
        m_nTurnState = int(turnState & 3);
    }
    m_dib.m_bBackground = TRUE;
    m_dib.m_pOwner = this;
    // The picture record holds the pixels as loaded: turn them again.
    if (m_dib.m_nTurn == 0 && m_dib.m_bmpOriginal.Flags.Allocated)
        TurnToPage(m_rcBase.Width(), m_rcBase.Height());
    SetCornersFromBase();
}

CDraw* CBackBmp::Clone()
{
    auto* pCopy = new CBackBmp;
    CopyTo(pCopy);
    pCopy->m_rect = m_rect;
    pCopy->m_rcBase = m_rcBase;
    pCopy->SetCornersFromBase();
    pCopy->m_nTurnState = m_nTurnState;
    pCopy->m_bFitToLabel = m_bFitToLabel;
    m_dib.CopyTo(&pCopy->m_dib);
    pCopy->m_dib.m_bBackground = TRUE;
    // CDIB::CopyTo leaves the owner alone, so it is set here to the copy.
    pCopy->m_dib.m_pOwner = pCopy;
    if (!pCopy->m_dib.m_bmpOriginal.Flags.Allocated) {
        delete pCopy;
        return nullptr;
    }
    m_dCacheZoom = 0.0;
    return pCopy;
}

BOOL CBackBmp::ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                          CStringArray* pFiles, int options, BOOL)
{
    if (options & kBackgroundNotExported)
        return TRUE;
    struct_LEAD_Bitmap bitmap;
    if (!RenderToBitmapScaled(&bitmap, scale * 1000, RGB(255, 255, 255)))
        return FALSE;
    // Read before the counter moves on, so that the saved picture, the id (in hex) and the z-index
    // share one number: 26 gives "d1a" and z-index 26.
    const int identity = *pZIndex;
    CString source;
    if (!SaveHtmlPicture(&bitmap, identity, folder, bForMail, pFiles, &source))
        return FALSE;
    CString width = "100%";
    if (!(options & kBackgroundPercentWidth))
        width.Format("%dpx", TruncLength((double(m_rect.right) - m_rect.left) * scale + 0.5));
    pHtml->AppendFormat("\n<DIV id=\"d%x\" style=\"position:absolute; z-index:%i; left: 0px; top: 0px; "
                        "margin:0;\"><img src=\"%s\" width=\"%s\"></DIV>",
                        unsigned(identity), (*pZIndex)++, HtmlEscape(source).GetString(), width.GetString());
    return TRUE;
}
