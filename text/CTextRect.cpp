#include "text/CTextRect.h"

#include "drawing/CListUsedFonts.h"

IMPLEMENT_SERIAL(CTextRect, CTextDraw, VERSIONABLE_SCHEMA | 10)

CTextRect::CTextRect() { m_block->InitEmptyText(); }

CTextRect::CTextRect(CDraw* pBlock)
{
    RECT rc;
    pBlock->GetRect(&rc);
    m_rect = rc;
    m_block->SetFrameSize(0, m_rect.Width(), m_rect.Height());
    m_block->InitEmptyText();
}

void CTextRect::CopyFrameTo(CTextRect* pCopy)
{
    CopyTo(pCopy);
    pCopy->CopyTransforms(m_transforms);
}

void CTextRect::CreateText(const CRect& rect, COLORREF, COLORREF, const LOGFONT& font, int alignment,
                           int, int)
{
    m_rect = rect;
    m_typingFont = font;
    m_nTypingAlignment = alignment;
}

CDraw* CTextRect::Clone()
{
    auto* pCopy = new CTextRect;
    CopyFrameTo(pCopy);
    return pCopy;
}

void CTextRect::LinkChain(CTextRect* const* ppFrames, int count)
{
    auto story = std::make_shared<CTextStory>();
    story->m_nFrames = count;
    for (int i = 0; i < count; ++i) {
        ppFrames[i]->m_story = story;
        ppFrames[i]->m_nChainNumber = i;
    }
}

CTextRect* CTextRect::Duplicate()
{
    auto* pCopy = new CTextRect;
    CopyFrameTo(pCopy);
    std::shared_ptr<CTextStory> copy = m_story->m_copy.lock();
    if (!copy) {
        copy = std::make_shared<CTextStory>();
        copy->m_nFrames = m_story->m_nFrames;
        m_story->m_copy = copy;
        m_story->m_nCopied = 0;
    }
    pCopy->m_story = copy;
    pCopy->m_nChainNumber = m_nChainNumber;
    // Once every frame has its duplicate the next duplication starts a
    // new text again.
    if (++m_story->m_nCopied >= m_story->m_nFrames)
        m_story->m_copy.reset();
    return pCopy;
}

void CTextRect::RecalcBounds(int, int, int mode)
{
    if (mode != 2 && m_pParent)
        m_pParent->RecalcBounds(0, 0, 0);
}

BOOL CTextRect::GetBoundRect(RECT* pRect, BOOL)
{
    *pRect = m_rect;
    return !m_rect.IsRectEmpty();
}

void CTextRect::GetTextRect(RECT* pRect) { *pRect = m_rect; }

void CTextRect::GetFrameSize(int* pWidth, int* pHeight)
{
    *pWidth = m_rect.right - m_rect.left;
    *pHeight = m_rect.bottom - m_rect.top;
}

CTextRect* AsTextFrame(CDraw* pObject)
{
    return pObject && pObject->IsTextRect() && pObject->IsKindOf(RUNTIME_CLASS(CTextRect))
               ? static_cast<CTextRect*>(pObject)
               : nullptr;
}

void CTextRect::GetTextWidth(int, int& left, int& width) const
{
    const int margin = GetMargin();
    left = margin;
    width = m_rect.Width() - 2 * margin;
}

void CTextRect::AddDirtyRect(const CRect& rc)
{
    if (rc.IsRectEmpty())
        return;
    if (m_dirtyRect.IsRectEmpty())
        m_dirtyRect = rc;
    else
        m_dirtyRect = m_dirtyRect | rc;
}

CRect CTextRect::TakeDirtyRect()
{
    const CRect rc = m_dirtyRect;
    m_dirtyRect.SetRectEmpty();
    return rc;
}

void CTextRect::SetOverflow(BOOL bOverflow)
{
    bOverflow = bOverflow ? TRUE : FALSE;
    if (bOverflow == m_bOverflow)
        return;
    m_bOverflow = bOverflow;
    AddDirtyRect(m_rect);
}

void CTextRect::GetCaretRect(CRect& rc, CPoint pt, int height) const
{
    rc.SetRect(pt.x, pt.y - height, pt.x + 2, pt.y);
}

void CTextRect::CollectFonts(CListUsedFonts* pList)
{
    if (pList)
        m_block->CollectUsedFonts(*pList);
}

int CTextRect::GetSelectionCharAttr(CCharAttr& attr) { return m_block->GetSelectionCharAttr(attr); }

const CParAttr& CTextRect::GetSelectionParAttr()
{
    m_block->GetParAttrAtSelection();
    return m_block->m_typingParAttr;
}
