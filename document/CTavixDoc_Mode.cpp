// The editing-mode commands: each ends what the view was doing, switches
// the selection's handles, swaps the mode's bar and leaves the view idle.
#include "document/CTavixDoc.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CUserServices.h"
#include "drawing/CTmpGroup.h"
#include "platform/afx/CRect.h"
#include "platform/gdi/CDC.h"
#include "text/CTextDraw.h"

namespace {

// Mouse states the mode commands read or set besides idle.
constexpr int kMouseCentreMark = 29;
constexpr int kMouseTextBlockStart = 68;
constexpr int kMouseTextKept = 103;

// One mode switch: the mode M and bar kind K it starts from, the view of
// the current page (null without one) and the page's selection.
class ModeSwitch {
public:
    ModeSwitch(CTavixDoc* pDoc, EditMode target, UINT nCode)
        : m_pDoc(pDoc), m_target(target), m_nCode(nCode), m_from(AppEditMode()),
          m_kind(AppState().GetBarKind().value_or(m_from))
    {
        CPage* page = pDoc->m_pCurrentPage;
        m_pView = page ? page->GetView() : nullptr;
        m_pSelection = page ? page->GetSelectionGroup() : nullptr;
    }

    EditMode From() const { return m_from; }
    EditMode Kind() const { return m_kind; }
    CPageViewLink* View() const { return m_pView; }
    CTmpGroup* Selection() const { return m_pView ? m_pSelection : nullptr; }
    BOOL HasSelection() const { return Selection() && Selection()->GetChildCount() > 0; }

    void TellSelection(BOOL bShow)
    {
        if (HasSelection())
            Selection()->UpdateUI(bShow);
    }

    // A task going back to its mode abandons a shape being drawn; any other
    // switch ends the view's edits (and builds a waiting polyline or curve).
    void EndEdits()
    {
        if (!m_pView)
            return;
        if (m_nCode != 1)
            m_pView->EndCurrentEdits(m_from, FALSE);
        else if (m_from == EditMode::Drawing && m_pDoc->m_pCurrentPage->m_nConstructionKind != -1)
            m_pView->CancelShapeDrawing();
    }

    void EraseCentreMark()
    {
        if (m_pView && m_pView->HasMouseState() && m_pView->GetMouseState() == kMouseCentreMark)
            if (std::unique_ptr<CDC> dc = m_pView->CreateClientDC())
                m_pView->DrawXorCentreMark(dc.get());
    }

    // Handles belong to the selection mode; the outline shows in every
    // mode. The selection's area is repainted once the new mode is set,
    // rather than the handles drawn off in XOR: a repaint still pending
    // there would paint them in the new mode and the XOR would double it.
    void SwitchHandles(BOOL bOn)
    {
        if (!HasSelection() || (!bOn && m_from != EditMode::Selection))
            return;
        CRect rc;
        Selection()->GetRect(&rc);
        rc.OffsetRect(m_pDoc->m_pCurrentPage->m_ptSelectionOffset);
        m_pView->InvalidateDocRect(rc, FALSE, 1);
    }

    void CloseEdits()
    {
        if (m_pView && m_nCode != 0)
            m_pView->EndTextEditing();
    }

    void HideBar(EditMode mode)
    {
        if (m_pView)
            UserServices().ShowModeBar(mode, FALSE);
    }
    void ShowBar()
    {
        if (m_pView)
            UserServices().ShowModeBar(m_target, TRUE);
    }

    void SetState(int state)
    {
        if (m_pView)
            m_pView->SetMouseState(state);
    }

    BOOL Finish()
    {
        AppState().SetEditMode(m_target, TRUE);
        if (m_pView)
            m_pView->ShowModeAtPointer();
        return TRUE;
    }

private:
    CTavixDoc* m_pDoc;
    EditMode m_target;
    UINT m_nCode;
    EditMode m_from, m_kind;
    CPageViewLink* m_pView = nullptr;
    CTmpGroup* m_pSelection = nullptr;
};

BOOL AllSelectedAreTexts(CTmpGroup* group)
{
    if (!group || group->GetChildCount() == 0)
        return FALSE;
    POSITION pos = nullptr;
    group->GetFirstChildPosition(&pos);
    while (pos)
        if (group->GetNextChild(&pos)->GetTextKind() == 0)
            return FALSE;
    return TRUE;
}

} // namespace

BOOL CTavixDoc::OnModeSelection(UINT nCode)
{
    ModeSwitch s(this, EditMode::Selection, nCode);
    s.TellSelection(FALSE);
    s.EndEdits();
    if (s.View() && s.From() != EditMode::Selection) {
        if (s.Kind() != EditMode::Selection) {
            // Texts picked in a text mode keep that mode's bar beside their context bar.
            if (!(IsTextMode(s.From()) && AllSelectedAreTexts(s.Selection())))
                s.HideBar(s.From());
            s.CloseEdits();
        }
        s.SwitchHandles(TRUE);
        s.ShowBar(); // the selection's context bar
    }
    s.SetState(CPageViewLink::kMouseIdle);
    s.Finish();
    s.TellSelection(TRUE);
    return TRUE;
}

BOOL CTavixDoc::OnModeGraphicText(UINT nCode)
{
    ModeSwitch s(this, EditMode::GraphicText, nCode);
    s.TellSelection(FALSE);
    s.EraseCentreMark();
    s.EndEdits();
    s.SwitchHandles(FALSE);
    if (s.From() != EditMode::GraphicText) {
        if (s.Kind() != EditMode::GraphicText) {
            s.HideBar(s.From());
            s.CloseEdits();
        }
        s.ShowBar();
    }
    s.SetState(CPageViewLink::kMouseIdle);
    return s.Finish();
}

BOOL CTavixDoc::OnModeTextBlock(UINT nCode)
{
    ModeSwitch s(this, EditMode::TextBlock, nCode);
    CTextDraw* editing = nullptr;
    if (nCode == 1) {
        s.EndEdits();
    } else {
        s.TellSelection(FALSE);
        s.EraseCentreMark();
        s.EndEdits();
        s.SwitchHandles(FALSE);
        // One text frame picked: typing goes into it at once.
        if (s.Selection() && s.Selection()->IsTextRect())
            editing = dynamic_cast<CTextDraw*>(s.Selection()->GetSingleMember());
        if (editing) {
            s.View()->StartCaretTimer();
            editing->SetEditState(1);
            editing->ShowCaret();
        }
    }
    if (s.From() != EditMode::TextBlock) {
        if (s.Kind() != EditMode::TextBlock) {
            s.HideBar(s.From());
            s.CloseEdits();
            s.SetState(kMouseTextBlockStart);
        }
        s.ShowBar();
    }
    s.Finish();
    if (editing) {
        if (s.View()->GetMouseState() != kMouseTextKept)
            s.SetState(CPageViewLink::kMouseEditingText);
        editing->UpdateUI(TRUE);
    }
    return TRUE;
}

BOOL CTavixDoc::OnModeDrawing(UINT nCode)
{
    ModeSwitch s(this, EditMode::Drawing, nCode);
    if (nCode == 1) {
        s.EndEdits();
    } else {
        s.EraseCentreMark();
        s.EndEdits();
        s.TellSelection(FALSE);
        s.SwitchHandles(FALSE);
    }
    if (s.From() != EditMode::Drawing) {
        if (s.Kind() != EditMode::Drawing) {
            s.HideBar(s.From());
            s.CloseEdits();
        }
        s.ShowBar();
    }
    s.SetState(CPageViewLink::kMouseIdle);
    return s.Finish();
}

// The command itself starts editing the nodes of a reshapeable selection;
// a task going back to the mode does not, as converting the selection
// would add a task while the stack is undoing or redoing.
BOOL CTavixDoc::OnModeReshape(UINT nCode)
{
    ModeSwitch s(this, EditMode::Reshape, nCode);
    s.EraseCentreMark();
    s.EndEdits();
    s.TellSelection(FALSE);
    s.SwitchHandles(FALSE);
    if (s.From() != EditMode::Reshape && s.Kind() != EditMode::Reshape)
        s.CloseEdits();
    s.SetState(CPageViewLink::kMouseIdle);
    // The conversion's task records the reshaping mode, so that undoing it
    // stays there.
    s.Finish();
    if (s.View() && nCode != 1)
        s.View()->StartReshapeOnSelection();
    if (s.From() != EditMode::Reshape) {
        if (s.Kind() != EditMode::Reshape)
            s.HideBar(s.From());
        s.ShowBar();
    }
    return TRUE;
}

BOOL CTavixDoc::EnterZoomMode(UINT)
{
    const EditMode from = AppEditMode();
    if (from == EditMode::Zoom)
        return TRUE;
    AppState().SetEditMode(from, TRUE);
    AppState().SetEditMode(EditMode::Zoom, FALSE);
    CPageViewLink* pView = m_pCurrentPage ? m_pCurrentPage->GetView() : nullptr;
    if (!pView)
        return TRUE;
    pView->PushMouseState();
    if (auto* text = dynamic_cast<CTextDraw*>(pView->GetSingleSelection()))
        text->RemoveCaret();
    return TRUE;
}

void CTavixDoc::OnDrawTool(UINT nID)
{
    const int tool = DrawToolOfCommand(nID);
    if (tool < 0)
        return;
    CPageViewLink* pView = m_pCurrentPage ? m_pCurrentPage->GetView() : nullptr;
    if (pView)
        pView->EndCurrentEdits(AppEditMode(), FALSE);
    m_nTool = tool;
}
