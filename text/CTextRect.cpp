/*
 * Carries out a text frame's editing by turning page points into frame-relative ones, passing the
 * work to the story shared by the chain, and keeping the Windows caret in step. Typed characters
 * enter at TypeCharacter, which picks the code to insert; the insert methods first delete a
 * selection, then hand over to the story, and the caret is made anew. The caret's place comes from
 * m_caretPos, m_caretOrigin, m_scroll and m_zoom, which must be current before ShowCaret. A frame
 * may have no story, so the forwarding methods test m_story first.
 */
#include "text/CTextRect.h"

#include "platform/afx/CodePage.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CUserServices.h"
#include "drawing/CListUsedFonts.h"
#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "platform/win/WinCaret.h"
#include "document/CTavixDoc.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"

#include <algorithm>

// VERSIONABLE_SCHEMA lets CArchive hand over records whose schema number is not 10; without it,
// reading them would throw before Serialize is reached.
IMPLEMENT_SERIAL(CTextRect, CTextDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// A new frame's style: no fill, no border.
void InitFrameStyle(CSettings& s, int& handleMask)
{
    s.m_fillKind = 0;
    // The high byte 2 marks a PALETTERGB value: these are white and black, but they do not compare
    // equal to plain RGB(255, 255, 255) and RGB(0, 0, 0).
    s.m_fillColor = 0x02FFFFFF;
    s.m_lineColor = 0x02000000;
    handleMask = 1;
}


// The zoom of the active view; 1000 (one pixel a hundredth of a
// millimetre) without one.
double ActiveViewZoomOr1000()
{
    CPageViewLink* view = AppState().GetActiveView();
    return view ? view->GetZoom() : 1000.0;
}

} // namespace

CTextRect::CTextRect()
{
    InitFrameStyle(m_settings, m_nHandleMask);
    m_story = std::make_shared<CNewBlock>(this);
    m_story->InitEmptyText();
}

CTextRect::CTextRect(NoStory) { InitFrameStyle(m_settings, m_nHandleMask); }

// Leaves m_story null until Create makes it. m_nEditMode is 1 from the start because Create does
// not set it, and ShowCaret at the end of Create would return at once if it were 0.
CTextRect::CTextRect(int x, int y, double zoom, int scrollX, int scrollY)
    : m_nEditMode(1), m_caretOrigin(x, y), m_scroll(scrollX, scrollY), m_zoom(zoom)
{
    InitFrameStyle(m_settings, m_nHandleMask);
}

// The slot in the story is cleared only if it still names this frame, since another frame may have
// taken the index. Left uncleared, it would dangle for the frames that still share the story.
CTextRect::~CTextRect()
{
    // Frames of the chain that no page took go with the first that goes.
    if (m_story)
        m_story->DeleteUnplacedOwners();
    // The story outlives a frame that other frames of its chain still show.
    if (m_story && m_story->GetFrameOwner(unsigned(m_nFrameIndex)) == this)
        m_story->SetFrameOwner(unsigned(m_nFrameIndex), nullptr);
}

void CTextRect::Create(HWND hWnd, int left, int top, int right, int bottom, COLORREF textColor, COLORREF highlight,
                       const LOGFONT& font, int alignment, CDraw* pParent, int language, int flag2)
{
    m_rect.SetRect(left, top, right, bottom);
    m_creationRect = m_rect;
    SetParent(pParent);
    m_nFrameIndex = 0;
    m_hCaretWindow = hWnd;
    m_story = std::make_shared<CNewBlock>(this);
    // The qualified call sets the base state alone; the virtual SetEditState would also compare
    // modes and invalidate a view.
    CText::SetEditState(1);
    // Format and alignment are given before InitEmptyText, so that they are in place when the
    // empty text is made.
    m_story->SetBaseFormat(textColor, highlight, font, language, flag2, FALSE);
    m_story->m_typingParAttr.m_alignment = alignment;
    m_story->InitEmptyText();
    m_story->SetEditState(1);
    ShowCaret();
}

// -- Editing mode and caret --

BOOL CTextRect::SetEditMode(RECT* pRect, int state)
{
    // The base class and the story are told the state in every case, but m_nEditMode stays as it
    // was during full screen or when the state is unchanged. Only a change of m_nEditMode fills
    // pRect and returns TRUE.
    CText::SetEditState(state);
    BOOL changed = FALSE;
    if (state != m_nEditMode && !AppState().IsFullScreen()) {
        CRect rc;
        // The edited form: taken before the mode leaves 1, after it becomes 1.
        if (m_nEditMode == 1) {
            // GetRect adds the decoration margins only while m_nEditMode is 1, so reading it after
            // the assignment would leave the strip around the frame out of the repaint.
            GetRect(&rc);
            m_nEditMode = state;
        } else {
            m_nEditMode = state;
            GetRect(&rc);
        }
        if (CPage* page = GetPage())
            rc.OffsetRect(page->m_ptSelectionOffset);
        if (pRect)
            *pRect = rc;
        changed = TRUE;
    }
    if (m_story)
        m_story->SetEditState(state);
    return changed;
}

void CTextRect::SetEditState(int state)
{
    RECT rc;
    if (!SetEditMode(&rc, state))
        return;
    CPage* page = GetPage();
    // A frame on a page uses that page's view alone, even if it is null; the active view serves
    // only a frame without a page.
    if (CPageViewLink* view = page ? page->GetView() : AppState().GetActiveView())
        view->InvalidateDocRect(rc, TRUE, 1);
}

// IsShiftDown and IsCtrlDown answer from the story, so the state passed on here is what
// TypeCharacter and MoveCaret see, and all frames of the chain share it.
void CTextRect::SetShiftDown(BOOL bDown)
{
    CText::SetShiftDown(bDown);
    if (m_story)
        m_story->SetShiftDown(bDown);
}

void CTextRect::SetCtrlDown(BOOL bDown)
{
    CText::SetCtrlDown(bDown);
    if (m_story)
        m_story->SetCtrlDown(bDown);
}

HWND CTextRect::CaretWindow()
{
    // The window is looked up once and then kept; a later change of active view does not replace
    // it.
    if (!m_hCaretWindow)
        if (CPageViewLink* view = AppState().GetActiveView())
            m_hCaretWindow = view->GetCaretWindow();
    return m_hCaretWindow;
}

void CTextRect::RemoveCaret()
{
    // DestroyCaret takes no window: it ends the calling thread's single caret, whichever frame
    // made it.
    if (HWND window = CaretWindow()) {
        ::HideCaret(window);
        ::DestroyCaret();
    }
}

// CreateCaret replaces any earlier caret and leaves the new one hidden, so it can be placed before
// it shows. SetCaretPos wants the top while m_caretPos holds the bottom, hence the height
// subtracted: origin 1000, scroll 200, height 400 and position 500 give 1000 - 200 - 400 + 500 =
// 900 document units. If the caret must not show, it is destroyed again.
void CTextRect::ShowCaret()
{
    if (m_nEditMode == 0)
        return;
    HWND window = CaretWindow();
    if (!window)
        return;
    ::CreateCaret(window, 2, DocToDevice(m_nCaretHeight, m_zoom));
    ::SetCaretPos(DocToDevice(m_caretOrigin.x - m_scroll.x + m_caretPos.x, m_zoom),
                  DocToDevice(m_caretOrigin.y - m_scroll.y - m_nCaretHeight + m_caretPos.y, m_zoom));
    // Only in the frame that holds the caret, and not over a selection.
    if (m_nEditMode == 1 && m_caretPos.y <= m_rect.Height() && m_story && !m_story->m_bSelectionActive &&
        m_story->m_caret.m_frame == unsigned(m_nFrameIndex))
        ::ShowCaret(window);
    else
        RemoveCaret();
}

void CTextRect::SetCaretPosition(CPoint pt)
{
    m_caretPos = pt;
    if (GetEditState() != 0)
        ShowCaret();
}

void CTextRect::SetCaretHeight(int height)
{
    if (height == m_nCaretHeight)
        return;
    m_nCaretHeight = height;
    if (GetEditState() != 0) {
        // Windows fixes a caret's height when it is created, so a new height needs a new caret.
        RemoveCaret();
        ShowCaret();
    }
}

void CTextRect::GetCaretRectAt(CRect& rc, CPoint pt, int height) const
{
    rc.left = DocToDevice(m_caretOrigin.x - m_scroll.x + pt.x, m_zoom);
    rc.bottom = DocToDevice(m_caretOrigin.y - m_scroll.y + pt.y, m_zoom);
    // The height is converted by itself and taken from the device bottom, so the mark has the same
    // pixel height at every position.
    rc.top = rc.bottom - DocToDevice(double(unsigned(height)), m_zoom);
    rc.right = rc.left + 2;
}

void CTextRect::GetCaretDeviceRect(RECT* pRect)
{
    CPoint pt = m_caretPos;
    // Without text to stand in, the rectangle shrinks to the frame's origin. The stored height is
    // cleared too, so the next SetCaretHeight with a real height counts as a change.
    if (!m_story || m_story->IsFrameEmpty(unsigned(m_nFrameIndex))) {
        pt = CPoint(0, 0);
        m_nCaretHeight = 0;
    } else if (pt.y > m_rect.Height()) {
        // A caret below the frame is reported at the left end of the bottom edge: with a height of
        // 5000, y = 6200 gives (0, 5000). m_caretPos itself is untouched.
        pt = CPoint(0, m_rect.Height());
    }
    // Left and right are equal, so this rectangle has no width, unlike the one from
    // GetCaretRectAt.
    pRect->left = pRect->right = DocToDevice(m_caretOrigin.x - m_scroll.x + pt.x, m_zoom);
    pRect->bottom = DocToDevice(m_caretOrigin.y - m_scroll.y + pt.y, m_zoom);
    pRect->top = pRect->bottom - DocToDevice(m_nCaretHeight, m_zoom);
}

void CTextRect::SetCaretOrigin(int x, int y, int scrollX, int scrollY, double zoom)
{
    const BOOL editing = GetEditState() != 0;
    if (editing)
        RemoveCaret();
    // x and y place the parent's origin; adding the frame's corner gives the point that m_caretPos
    // is measured from.
    m_caretOrigin = CPoint(x + m_rect.left, y + m_rect.top);
    m_scroll = CPoint(scrollX, scrollY);
    m_zoom = zoom;
    if (editing)
        ShowCaret();
}

void CTextRect::GetDropCaretRect(CRect& rc, int x, int y)
{
    if (m_story)
        m_story->GetCaretRectAtPoint(rc, x - m_rect.left, y - m_rect.top, unsigned(m_nFrameIndex));
}

void CTextRect::SetCaretFromPoint(int x, int y)
{
    if (m_story && !m_story->IsFrameEmpty(unsigned(m_nFrameIndex)))
        m_story->m_frames[unsigned(m_nFrameIndex)]->SetCaretFromPoint(x - m_rect.left, y - m_rect.top);
}

void CTextRect::PlaceCaretAtPoint(int x, int y)
{
    SetCaretFromPoint(x, y);
    // The story's caret has moved in either case; only the visible mark depends on the frame being
    // selected.
    if (IsSelected()) {
        UpdateCaret();
        ShowCaret();
    }
}

BOOL CTextRect::IsOnlyFilledFrame() const
{
    return m_story && m_story->HasSingleFilledFrame(unsigned(m_nFrameIndex));
}

void CTextRect::UpdateCaret()
{
    if (m_story)
        m_story->UpdateCaret();
}

void CTextRect::GetTypingColors(COLORREF& text, COLORREF& highlight, COLORREF& third)
{
    if (!m_story)
        return CTextDraw::GetTypingColors(text, highlight, third);
    text = third = m_story->m_typingCharAttr.m_color;
    highlight = m_story->m_typingCharAttr.m_highlightColor;
}

// -- CText, forwarded --

void CTextRect::ClearSelection()
{
    if (m_story)
        m_story->ClearSelection();
}

void CTextRect::DeleteKey(int flags)
{
    if (m_story)
        m_story->DeleteKey(flags);
}

void CTextRect::SelectWord()
{
    // The mark goes first because ShowCaret displays none over an active selection.
    RemoveCaret();
    if (m_story)
        m_story->SelectWord();
}

void CTextRect::SelectSentence()
{
    RemoveCaret();
    if (m_story)
        m_story->SelectSentence();
}

void CTextRect::SelectParagraph()
{
    RemoveCaret();
    if (m_story)
        m_story->SelectParagraph();
}

void CTextRect::SelectToPoint(int x, int y)
{
    RemoveCaret();
    if (m_story)
        m_story->SelectToPoint(x - m_rect.left, y - m_rect.top);
}

void CTextRect::SetBold(BOOL bBold)
{
    if (m_story)
        m_story->SetBold(bBold);
}

void CTextRect::SetItalic(BOOL bItalic)
{
    if (m_story)
        m_story->SetItalic(bItalic);
}

void CTextRect::SetUnderline(BOOL bUnderline)
{
    if (m_story)
        m_story->SetUnderline(bUnderline);
}

void CTextRect::SetFaceName(const CString& face)
{
    if (m_story)
        m_story->SetFaceName(face);
}

void CTextRect::GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                              int& alignment, int& charSet)
{
    if (m_story)
        m_story->GetCharFormat(face, height, bold, italic, underline, alignment, charSet);
    else
        CTextDraw::GetCharFormat(face, height, bold, italic, underline, alignment, charSet);
}

int CTextRect::SetAlignment(int alignment)
{
    if (!m_story)
        return alignment;
    const int result = m_story->SetAlignment(alignment);
    // Alignment can shift the line sideways, so the caret is placed again.
    m_story->PlaceCaret(m_nCaretHeight);
    return result;
}

void CTextRect::InsertControlChar(BYTE ch)
{
    if (!m_story)
        return;
    // When TypeCharacter repeats a character, the first one replaces the selection and the rest
    // simply follow it.
    if (HasSelection())
        DeleteKey(0);
    m_story->InsertControlChar(ch);
}

void CTextRect::InsertChar(BYTE ch, int a, int b, int c, int d, int e, double f, int g)
{
    if (!m_story)
        return;
    if (HasSelection())
        DeleteKey(0);
    m_story->InsertChar(ch, a, b, c, d, e, f, g);
}

void CTextRect::MoveCaret(int move, UINT count, UINT)
{
    if (!m_story)
        return;
    if (IsShiftDown()) {
        m_story->MoveCaret(move, count, TRUE);
        return;
    }
    m_story->ClearSelection();
    m_story->MoveCaret(move, count, FALSE);
}

void CTextRect::SelectAll()
{
    if (!m_story)
        return;
    m_story->SelectAll(TRUE);
    // The mark stays if selecting everything left no active selection.
    if (m_story->m_bSelectionActive)
        RemoveCaret();
}

void CTextRect::DeleteChars(UINT nCount, UINT)
{
    if (!m_story)
        return;
    m_story->DeleteChars(nCount);
}

void CTextRect::TypeCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline)
{
    if (!m_story)
        return;
    if (HasSelection())
        DeleteKey(0);
    m_story->InsertCharWithFont(ch, font, bold, italic, underline);
}

void CTextRect::TypeOutsideText(const CString& text)
{
    if (!m_story)
        return;
    if (HasSelection())
        DeleteKey(0);
    m_story->InsertOutsideText(text, TRUE);
}

BOOL CTextRect::IsPointInSelection(int x, int y)
{
    return m_story && m_story->IsPointInSelection(x - m_rect.left, y - m_rect.top, unsigned(m_nFrameIndex));
}

UINT CTextRect::GetTypingCodePage()
{
    return m_story ? CodePage::FromCharset(m_story->m_typingCharAttr.m_logFont.lfCharSet) : CodePage::Ansi;
}

void CTextRect::TypeCharacter(BYTE ch, UINT nRepCnt)
{
    if (!m_story)
        return;
    const BOOL shift = IsShiftDown(), ctrl = IsCtrlDown();
    if (ch == 8) {
        // Backspace at the very start beeps and stops, unless there is a selection to delete.
        if (m_story->IsEmpty() || m_story->m_caret.IsAtStart()) {
            if (!HasSelection()) {
                MessageBeep(MB_ICONEXCLAMATION);
                return;
            }
        }
        DeleteChars(nRepCnt, 0);
    } else if (ch == 13 || ch == 10) {
        // Ctrl alone changes nothing: a line feed, which Ctrl+Enter sends, still becomes 13. Shift
        // gives 11, and Shift with Ctrl gives 10.
        const BYTE code = shift && ctrl ? 10 : shift ? 11 : 13;
        for (UINT i = 0; i < nRepCnt; ++i)
            InsertControlChar(code);
    } else if (ch == 9) {
        if (HasSelection())
            return;
        for (UINT i = 0; i < nRepCnt; ++i)
            InsertControlChar(9);
    } else if (ch == 32 && shift && ctrl) {
        for (UINT i = 0; i < nRepCnt; ++i)
            InsertControlChar(160);
    } else if (ch == 0x1F) {
        InsertChar(31, 0, 0, 0, 0, 0, 0, 0);
    } else {
        for (UINT i = 0; i < nRepCnt; ++i)
            InsertChar(ch, 0, 0, 0, 0, 0, 0, 0);
    }
    // Making the caret again brings it to its new place and height.
    RemoveCaret();
    ShowCaret();
}

void CTextRect::GetText(CString& text, int mode)
{
    if (m_story)
        m_story->GetPlainText(text, mode);
    else
        text.Empty();
}

// -- Geometry --

void CTextRect::GetRect(RECT* pRect)
{
    CRect rc = m_rect;
    if (m_nEditMode == 1) {
        // Room for the editing decorations and link buttons.
        const double zoom = ActiveViewZoomOr1000();
        // The link buttons reach 17 pixels above and below the frame and at most 26 beyond its
        // sides, so 19 and 29 pixels cover them. The conversion uses the active view's zoom, so
        // the margin in document units changes with it.
        const int dy = DeviceToDoc(19, zoom), dx = DeviceToDoc(29, zoom);
        rc.InflateRect(dx, dy);
    }
    WithExtrusion(rc);
    *pRect = rc;
}

void CTextRect::GetUneditedRect(RECT* pRect)
{
    CRect rc = m_rect;
    WithExtrusion(rc);
    *pRect = rc;
}

void CTextRect::WithExtrusion(CRect& rc)
{
    if (CDraw* extrusion = GetExtrusionObject()) {
        RECT er;
        extrusion->GetRect(&er);
        // The union ignores an empty rectangle, so an extrusion without area adds nothing.
        rc |= CRect(er);
    }
}

void CTextRect::RecalcBounds(int, int, int)
{
    // Swaps crossed edges so that width and height are not negative.
    m_rect.NormalizeRect();
}

BOOL CTextRect::GetBoundRect(RECT* pRect, BOOL bUntransformed) { return CDraw::GetBoundRect(pRect, bUntransformed); }

void CTextRect::GetFrameSize(int* pWidth, int* pHeight)
{
    *pWidth = m_rect.right - m_rect.left;
    *pHeight = m_rect.bottom - m_rect.top;
}

void CTextRect::GetTextWidth(int, int& left, int& width) const
{
    left = m_nMargin;
    // With edges at 1000 and 5000 and a margin of 200, the text starts at 200 and is 5000 - 400 -
    // 1000 = 3600 wide. A margin over half the frame's width makes the result negative.
    width = m_rect.right - 2 * m_nMargin - m_rect.left;
}

int CTextRect::HitTestLinkButtons(int x, int y, double zoom, int scrollX, int scrollY, int originX,
                                  int originY) const
{
    const double w = m_rect.Width(), h = m_rect.Height();
    const int x0 = DocToDevice(m_rect.left + originX + 0.7 * w - scrollX, zoom);
    // The 3 added here is taken off again in the tests, so the lower buttons start exactly at the
    // bottom edge and are 17 pixels high. They lie either side of the point 70 % across, at x0 -
    // 26 to x0 - 2 and x0 + 2 to x0 + 26, in pixels at any zoom.
    const int y0 = DocToDevice(m_rect.top - scrollY + h + originY, zoom) + 3;
    const CPoint pt(x, y);
    if (CRect(x0 - 26, y0 - 3, x0 - 2, y0 + 14).PtInRect(pt))
        return 3;
    // The first frame has no previous one. Its button would sit above the top edge, ending 2
    // pixels left of the point 30 % across.
    if (m_nFrameIndex != 0) {
        const int x1 = DocToDevice(m_rect.left + originX + 0.3 * w - scrollX, zoom) - 26;
        const int y1 = DocToDevice(m_rect.top - scrollY + originY, zoom) - 17;
        if (CRect(x1, y1, x1 + 24, y1 + 17).PtInRect(pt))
            return 2;
    }
    // The last frame has no next one: in a chain of three, index 2 fails as 2 + 1 < 3 is false.
    if (m_nFrameIndex + 1 < GetChainFrameCount() && CRect(x0 + 2, y0 - 3, x0 + 26, y0 + 14).PtInRect(pt))
        return 1;
    return 0;
}

void CTextRect::SetOverflow(BOOL bOverflow)
{
    // Reduced to TRUE or FALSE so that another non-zero value does not pass for a change and cause
    // a repaint.
    bOverflow = bOverflow ? TRUE : FALSE;
    if (bOverflow == m_bOverflow)
        return;
    m_bOverflow = bOverflow;
    AddDirtyRect(m_rect);
}

// -- Contract --

void CTextRect::DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                            int handlesMode)
{
    if (AppState().GetBatchUpdate() != 0 || m_nEditMode != 0)
        return;
    CDraw::DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, bXor, handlesMode);
}

void CTextRect::GetTypeName(CString& name) { name.LoadString(IDS_TEXT_FRAME); }

void CTextRect::UpdateUI(BOOL bShow)
{
    CUserServices* frame = Frame();
    if (!frame)
        return;
    if (!bShow) {
        // Removal comes before the mode test, so the items also go once text editing has been
        // left.
        frame->UpdateObjectMenu(FALSE, 4, {});
        return;
    }
    if (AppState().GetEditMode() != EditMode::TextBlock)
        return;
    // What text editing inserts at the caret, in the Insertion menu.
    const int block = int(ID_INSERT_BLOCK_BREAK), line = int(ID_INSERT_LINE_BREAK), space = int(ID_INSERT_NBSP),
              hyphen = int(ID_INSERT_OPTIONAL_HYPHEN);
    const CTavixDoc* doc = AppState().GetActiveDocument();
    if (doc && doc->HasMergeLink())
        frame->UpdateObjectMenu(TRUE, 4, {-1, block, line, space, hyphen, int(ID_INSERT_MERGE_FIELD)});
    else
        frame->UpdateObjectMenu(TRUE, 4, {-1, block, line, space, hyphen});
}

void CTextRect::UpdateStyleBar()
{
    if (CUserServices* frame = Frame())
        frame->ShowContextBar(ContextBar::Text);
}

void CTextRect::RemoveExtrusion()
{
    CDraw::RemoveExtrusion();
    RecalcBounds(0, 0, 0);
}

void CTextRect::CollectFonts(CListUsedFonts* pList)
{
    if (pList && m_story && m_nFrameIndex == 0)
        m_story->CollectUsedFonts(*pList);
}

int CTextRect::CopySelectedText(CString& text, std::vector<CDraw*>& objects, std::vector<CParAttr*>& parAttrs)
{
    text.Empty();
    if (!m_story || !HasSelection())
        return 0;
    // A negative result from the story is returned as 0, the same as for no selection.
    return std::max(m_story->CopySelection(text, objects, parAttrs), 0);
}

int CTextRect::GetSelectionCharAttr(CCharAttr& attr) { return m_story->GetSelectionCharAttr(attr); }

// Needs a story. The reference points into it, so it is good only while the story lives, and later
// changes to the typing attributes show through it.
const CParAttr& CTextRect::GetSelectionParAttr()
{
    m_story->GetParAttrAtSelection(TRUE);
    return m_story->m_typingParAttr;
}

CTextRect* AsTextFrame(CDraw* pObject)
{
    // IsTextRect is a virtual answer that another class may also give; IsKindOf is what makes the
    // static_cast valid.
    return pObject && pObject->IsTextRect() && pObject->IsKindOf(RUNTIME_CLASS(CTextRect))
               ? static_cast<CTextRect*>(pObject)
               : nullptr;
}
