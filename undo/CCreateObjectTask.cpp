/*
 * Puts a new object into its container and takes it out again on undo. m_bOnPage tells who owns
 * the object: the page side while it is set, the task otherwise. The creation mode decides how
 * much follows the insertion: interactive creation also selects the object, updates the view, sets
 * the gradient point and counts merge fields, while clones leave early. Undo reverses the
 * registration and the count before it looks at the mode, so these steps hold for every mode.
 */
#include "undo/CCreateObjectTask.h"

#include "document/CUserServices.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "platform/gdi/CDC.h"
#include "text/CTextRect.h"
#include "document/CPageViewLink.h"

namespace {


bool IsText(CDraw* pObject) { return pObject->GetTextKind() != 0 || pObject->IsTextRect(); }

CDraw* CloneSource(CDraw* pObject)
{
    // The class is checked before the cast; null means either no clone or a clone without a
    // source, and callers then skip the clone registration.
    if (pObject->IsClone() != 1 || !pObject->IsKindOf(RUNTIME_CLASS(CClone)))
        return nullptr;
    return static_cast<CClone*>(pObject)->GetSource();
}

} // namespace

CCreateObjectTask::CCreateObjectTask(CTavixDoc* pDoc, CDraw* pObject, int x, int y, int kind,
                                     BOOL bDevicePoint, int mode, CComplexDraw* pContainer)
    : CTaskTmpGroup(pDoc), m_nCreation(mode), m_pObject(pObject), m_position(x, y), m_nKind(kind),
      m_pContainer(pContainer ? pContainer : pDoc->m_pCurrentPage)
{
    // Without a page or view the point is kept as given, even if it was passed as a device point.
    CPageViewLink* pView = pDoc->m_pCurrentPage ? pDoc->m_pCurrentPage->GetView() : nullptr;
    if (pView && bDevicePoint) {
        DeviceToDocPoint(m_position, x, y, pView->GetZoom());
        // The scroll origin is added after the conversion, when the point is already in document
        // units.
        m_position += pView->GetScrollOrigin();
    }
    // Graphic text uses style family 1; everything else, text frames included, uses 0.
    const int family = pObject->GetTextKind() != 0 && !pObject->IsTextRect() ? 1 : 0;
    if (pView)
        m_defaultStyle = pView->GetDefaultStyle(family);
}

CCreateObjectTask::~CCreateObjectTask()
{
    // The object then belongs to its container, and deleting it here would leave a dangling
    // pointer there.
    if (m_bOnPage)
        return;
    // Undone: unregistered already; its source may be gone by now.
    if (CloneSource(m_pObject))
        static_cast<CClone*>(m_pObject)->SetSource(nullptr);
    delete m_pObject;
}

void CCreateObjectTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    // Printing turns an interactive creation into a bare insertion, without selection or view
    // updates.
    const bool interactive = m_nCreation == kInteractive && !pPage->m_bPrinting;
    if (interactive)
        DeselectAllOnCurrentPage(pDoc);

    m_bOnPage = TRUE;
    const POINT at = m_position;
    m_pContainer->AddOffsetsHead(&at);
    if (m_pContainer == pPage)
        pPage->InsertObject(at.x, at.y, m_pObject, m_nCreation == kInteractive);
    else
        m_pContainer->AddChildHead(at.x, at.y, m_pObject);
    m_pObject->SetParent(m_pContainer);

    // Clones stop here, so they are neither selected nor given a gradient point.
    if (CDraw* pSource = CloneSource(m_pObject)) {
        pSource->AddClone(static_cast<CClone*>(m_pObject));
        RefreshPageSelection(pDoc);
        RefreshContextBars(pDoc);
        return;
    }
    if (m_nCreation == kQuietRefresh) {
        m_pObject->RecalcBounds(0, 0, 1);
        RefreshPageSelection(pDoc);
        RefreshContextBars(pDoc);
        return;
    }
    if (!interactive)
        return;
    // Must come before ShowInView, which selects at the same offset.
    pPage->m_ptLastMember = pPage->m_ptSelectionOffset;
    ShowInView(pDoc, pPage);
    SetFirstGradientPoint();
    CountMergeFields(pDoc);
    m_pObject->ReflowWrappedTexts();
    RefreshPageSelection(pDoc);
    RefreshContextBars(pDoc);
}

// The colour bar, the new selection's handles and, for text typed into,
// the edit state or the caret.
void CCreateObjectTask::ShowInView(CTavixDoc*, CPage* pPage)
{
    CPageViewLink* pView = pPage->GetView();
    if (m_pObject->IsTextRect() && pView)
        UserServices().SetColorSwatches(m_defaultStyle, pView->GetTextColor(0), pView->GetTextColor(1));
    else if (IsText(m_pObject))
        UserServices().SetColorSwatches(m_defaultStyle, m_defaultStyle.m_fillColor, CUserServices::kNoSwatchColor);
    else
        UserServices().SetColorSwatches(m_defaultStyle, CUserServices::kNoSwatchColor, CUserServices::kNoSwatchColor);
    if (!pView)
        return;
    if (std::unique_ptr<CDC> pDC = pView->CreateClientDC()) {
        const CPoint& at = pPage->m_ptSelectionOffset;
        pPage->GetSelectionGroup()->Select(1, at.x, at.y, pDC.get(), pView->GetZoom(),
                                           pView->GetScrollOrigin().x, pView->GetScrollOrigin().y, TRUE);
    }
    // Applies only while the mouse state is text editing; otherwise the new text is just selected.
    if (!pView->HasMouseState() || pView->GetMouseState() != CPageViewLink::kMouseEditingText ||
        !IsText(m_pObject))
        return;
    // Typing goes on in the new text: a frame edits, other text blinks a caret.
    if (!m_pObject->IsTextRect())
        pView->StartCaretTimer();
    else if (m_pObject->IsKindOf(RUNTIME_CLASS(CTextRect)))
        static_cast<CTextRect*>(m_pObject)->SetEditState(1);
}

// Only while the recorded gradient point is (0, 0): a redo keeps the style
// the object has by then.
void CCreateObjectTask::SetFirstGradientPoint()
{
    if (m_pObject->IsTextRect() || m_pObject->GetTableKind() != 0)
        return;
    if (m_defaultStyle.m_gradientPoint != CPoint(0, 0))
        return;
    CRect rc;
    m_pObject->GetRect(&rc);
    // The middle of the object: a rectangle from (100, 50) to (300, 150) gives (200, 100). A
    // picture records the point but does not have the style applied.
    m_defaultStyle.m_gradientPoint = CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    if (!m_pObject->IsPicture())
        m_pObject->ApplySettings(m_defaultStyle, 18, FALSE);
}

void CCreateObjectTask::CountMergeFields(CTavixDoc* pDoc)
{
    m_nFieldsAdded = 0;
    if (!pDoc->HasMergeLink())
        return;
    const CString& name = m_pObject->GetInternalName();
    // A name that starts with the field mark counts as one field; otherwise the object reports its
    // own number.
    if (!name.IsEmpty() && BYTE(name[0]) == kFieldMark) {
        m_pObject->UpdateFields();
        m_nFieldsAdded = 1;
    } else {
        m_nFieldsAdded = m_pObject->HasFields();
    }
    pDoc->AdjustMergeFieldCount(m_nFieldsAdded);
}

void CCreateObjectTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    m_bOnPage = FALSE;

    // Bounds and page offset are read while the object is still in its container, as the area to
    // repaint cannot be worked out after the removal.
    m_pObject->RecalcBounds(0, 0, 1);
    CRect area;
    m_pObject->GetRect(&area);
    POINT at{0, 0};
    pPage->GetChildOffset(&at, m_pObject);
    area.OffsetRect(at.x, at.y);

    m_pObject->OnRemovedFromPage();
    if (CDraw* pSource = CloneSource(m_pObject))
        pSource->RemoveClone(static_cast<CClone*>(m_pObject));
    m_pContainer->RemoveChild(m_pObject, 0);
    if (m_nFieldsAdded != 0) {
        // Takes off exactly what Do added: after 3 added, -3 is passed. The reset to 0 keeps it
        // from being taken off twice.
        pDoc->AdjustMergeFieldCount(-m_nFieldsAdded);
        m_nFieldsAdded = 0;
    }
    if (m_nCreation != kInteractive || pPage->m_bPrinting)
        return;
    CPageViewLink* pView = pPage->GetView();
    if (pView)
        pView->InvalidateDocRect(area, FALSE, 1);
    // The selection from before the creation comes back once the object is gone.
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
    if (pView)
        pView->SetMouseState(CPageViewLink::kMouseIdle);
    RefreshContextBars(pDoc);
}

const char* CCreateObjectTask::GetName()
{
    static constexpr UINT kLabels[] = {51500, 51485, 51509, 61297, 51510};
    // The kind indexes the five labels, so 0 to 4 are valid and any other kind gives an empty
    // name.
    if (m_nKind < 0 || m_nKind > 4)
        return "";
    return LoadName(kLabels[m_nKind]);
}
