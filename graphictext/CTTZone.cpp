/*
 * Keeps one text for each page and turns the current page's into characters when needed. Draw gets
 * the page index from the document and calls ShowPage, which rebuilds only if the page, its text
 * or the characters differ from what it remembered. The page hooks keep the list in step with the
 * pages: a text is taken or held first, then put back by InsertPageText, which empties the held
 * text. Hooks that shift the list also reset the remembered page to -1, forcing a rebuild.
 */
#include "graphictext/CTTZone.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CTTZone, CTTBlock, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr UINT IDS_ZONE_PLACEHOLDER = 61363; // "Zone éditable"
}

CTTZone::CTTZone()
{
    m_aPageTexts.Add(CString());
    m_bSelectionActive = FALSE;
    m_nEditState = 0;
}

void CTTZone::Serialize(CArchive& ar)
{
    CTTBlock::Serialize(ar);
    m_aPageTexts.Serialize(ar);
    if (ar.IsLoading()) {
        m_strHeldText.Empty();
        m_nShownPage = -1;
    }
}

void CTTZone::CopyTo(CDraw* pTarget)
{
    CTTBlock::CopyTo(pTarget);
    if (auto* pZone = dynamic_cast<CTTZone*>(pTarget)) {
        pZone->m_aPageTexts.Copy(m_aPageTexts);
        // The target's remembered page no longer describes its texts, so its next ShowPage must
        // rebuild.
        pZone->m_nShownPage = -1;
    }
}

void CTTZone::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                   COLORREF color, INT_PTR flag)
{
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    const int index = pDoc ? pDoc->GetCurrentPageIndex() : 0;
    // With a negative index the characters are drawn as they stand.
    if (index >= 0) {
        if (index >= m_aPageTexts.GetSize())
            m_aPageTexts.SetSize(index + 1);
        ShowPage(index);
    }
    CTTBlock::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
}

void CTTZone::ShowPage(int pageIndex)
{
    CString text = GetPageText(pageIndex);
    // The placeholder goes only into the characters; the stored text stays empty, and so does what
    // GetText returns.
    if (text.IsEmpty())
        text.LoadString(IDS_ZONE_PLACEHOLDER);
    CString chars;
    // The base version is called by name because this class's GetText returns the stored page
    // text, not the characters.
    if (pageIndex == m_nShownPage && text == m_strShownSource) {
        // Characters typed or deleted since still call for a rebuild.
        CTTBlock::GetText(chars, 1);
        if (chars == m_strShownChars)
            return;
    }
    SetText(text);
    ++m_nTextBuilds;
    m_nShownPage = pageIndex;
    m_strShownSource = text;
    // Read back rather than copied from text, since the characters may read differently from the
    // source given to SetText.
    CTTBlock::GetText(m_strShownChars, 1);
}

BOOL CTTZone::TakePageText(int pageIndex)
{
    m_strHeldText = GetPageText(pageIndex);
    if (pageIndex >= 0 && pageIndex < m_aPageTexts.GetSize())
        m_aPageTexts.RemoveAt(pageIndex);
    m_nShownPage = -1;
    return TRUE;
}

BOOL CTTZone::InsertPageText(int pageIndex, BOOL bUseHeld)
{
    const CString text = bUseHeld ? m_strHeldText : CString();
    // Pads with empty texts first: inserting at 5 into a list of 2 grows it to 5, and the
    // insertion makes it 6.
    if (pageIndex > m_aPageTexts.GetSize())
        m_aPageTexts.SetSize(pageIndex);
    if (pageIndex >= 0)
        m_aPageTexts.InsertAt(pageIndex, text);
    m_strHeldText.Empty();
    m_nShownPage = -1;
    return TRUE;
}

BOOL CTTZone::HoldPageText(int pageIndex)
{
    // Copies without removing, so the list and the shown page stay valid.
    m_strHeldText = GetPageText(pageIndex);
    return TRUE;
}

BOOL CTTZone::SelectPageText(int pageIndex)
{
    if (pageIndex < 0)
        return FALSE;
    if (pageIndex >= m_aPageTexts.GetSize())
        m_aPageTexts.SetSize(pageIndex + 1);
    ShowPage(pageIndex);
    return TRUE;
}

void CTTZone::GetText(CString& text, int)
{
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    text = GetPageText(pDoc ? pDoc->GetCurrentPageIndex() : 0);
}

CString CTTZone::GetPageText(int pageIndex) const
{
    return pageIndex >= 0 && pageIndex < m_aPageTexts.GetSize() ? m_aPageTexts[pageIndex] : CString();
}

void CTTZone::SetPageText(int pageIndex, const CString& text)
{
    if (pageIndex < 0)
        return;
    if (pageIndex >= m_aPageTexts.GetSize())
        m_aPageTexts.SetSize(pageIndex + 1);
    // The characters are not touched here; the next ShowPage sees that the text differs and
    // rebuilds.
    m_aPageTexts[pageIndex] = text;
}
