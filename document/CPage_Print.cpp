// Repetition of a one-label design over the label positions of a sheet, and
// the printing of a page: unchanged, or as a run of sheets with copies,
// skipped labels and one merge record per group of labels.
#include "document/CPage.h"

#include "data/CMergeDataSource.h"
#include "data/PrinterCalibration.h"
#include "document/CAppState.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "document/MergeOptions.h"
#include "drawing/CClone.h"
#include "pictures/CBackBmp.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CPrintInfo.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The label's column and row of index i in the filling order.
void LabelCell(int i, int columns, int rows, int order, int& column, int& row)
{
    // Both counts must be at least 1, as they divide. With 3 columns and 4 rows, index 4 is column
    // 1, row 1 when filling across, and column 1, row 0 when filling down.
    if (order == 0) {
        column = i % columns;
        row = i / columns;
    } else {
        column = i / rows;
        row = i % rows;
    }
}

// A copy made for a merge record: a graphic text left with no text goes, a
// merge picture keeps its picture without its frame, anything else loses
// its internal name.
void TidyMergedCopy(CPage* pPage, CDraw* pCopy, CPoint at)
{
    if (!pCopy->IsTextRect() && pCopy->IsKindOf(RUNTIME_CLASS(CTextDraw)) &&
        static_cast<CComplexDraw*>(pCopy)->GetChildCount() == 1) {
        pPage->RemoveChild(pCopy, 1);
        return;
    }
    CComplexDraw* pCompound = CComplexDraw::AsComplex(pCopy);
    if (!pCompound || pCompound->GetComplexType() != kComplexPictureField) {
        pCopy->SetInternalName("");
        return;
    }
    // The children are listed first because the loop below takes them out of the compound while it
    // runs.
    std::vector<CDraw*> children;
    for (POSITION pos = pCompound->GetFirstChildPosition(nullptr); pos;)
        children.push_back(pCompound->GetNextChild(&pos));
    for (CDraw* pChild : children) {
        if (pChild->GetInternalName().Find("Cadre") >= 0) {
            pCompound->RemoveChild(pChild, 1);
            continue;
        }
        POINT inside{};
        // The offset has to be read while the child still belongs to the compound. Added to the
        // compound's own place, it keeps the picture where it was on the page.
        pCompound->GetDirectChildOffset(&inside, pChild);
        pCompound->RemoveChild(pChild, 0);
        pChild->SetInternalName("");
        const POINT place{at.x + inside.x, at.y + inside.y};
        pPage->AddOffsetsHead(&place);
        pPage->AddChildHead(place.x, place.y, pChild);
        pChild->SetParent(pPage);
    }
    pPage->RemoveChild(pCopy, 1);
}

} // namespace

// The offset record and the child go in at the same end, so the two lists stay in step. The head
// is the front of the stacking order, the tail the back.
void CPage::PlaceChild(CDraw* pObject, CPoint at, bool atHead)
{
    const POINT pt = at;
    if (atHead) {
        AddOffsetsHead(&pt);
        AddChildHead(at.x, at.y, pObject);
    } else {
        AddOffsetsTail(&pt);
        AddChildTail(at.x, at.y, pObject);
    }
    pObject->SetParent(this);
}

// Replaces the current selection; PrintPage saves the user's selection before calling this and
// puts it back afterwards.
void CPage::SelectAllForRepeat()
{
    m_selectionGroup.EmptyLists();
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            AddToSelection(pChild, 2);
    // Copies go to the front one after the other: the back-most first.
    m_selectionGroup.SortByStackingOrder(1);
}

// Copies the source page's selection group to one label of this page. The group must already be
// filled and sorted back-most first, since each copy goes in at the head. The shift between start
// and at is the distance from the first label to this one.
void CPage::PlaceLabelCopy(CPage* pSource, CPoint at, CPoint start, int n,
                           CMergeDataSource* pData, const MergeOptions* pOptions, BOOL bSelect)
{
    CTmpGroup* pGroup = pSource->GetSelectionGroup();
    const CSize moved(at.x - start.x, at.y - start.y);
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        // Clones in the selection are passed over here; they are recreated below together with the
        // object they repeat.
        CDraw* pMember = pGroup->GetNextChild(&pos);
        if (!pMember || pMember->IsClone())
            continue;
        POINT offset{};
        pGroup->GetDirectChildOffset(&offset, pMember);
        CDraw* pCopy = pSource->CopyObject(pMember);
        if (!pCopy)
            continue;
        // The member's clones follow it to this label.
        std::vector<CClone*> clones;
        POSITION c = nullptr;
        pMember->GetFirstClonePosition(c);
        for (int i = pMember->GetCloneCount(); i > 0 && c; --i)
            clones.push_back(pMember->GetNextClone(c));
        for (CClone* pOld : clones) {
            POINT place{};
            pSource->GetDirectChildOffset(&place, pOld);
            // An offset of (-1, -1) marks a clone that has no place as a direct child of the
            // source page.
            if (place.x == -1 && place.y == -1)
                continue;
            auto* pNew = static_cast<CClone*>(pOld->Clone());
            // The link is set in both directions, to the new copy instead of the old object, so
            // that the clones on this label follow this label's text and not the first one's.
            pNew->SetSource(pCopy);
            // Clones go in at the head before their source does, so they end up behind it.
            PlaceChild(pNew, CPoint(place) + moved, true);
            pCopy->AddClone(pNew);
        }
        if (!pMember->GetInternalName().IsEmpty()) {
            CString name = pMember->GetInternalName();
            // The label number keeps internal names apart between labels: "Title" on label 3
            // becomes "Title3".
            name.AppendFormat("%d", n);
            pCopy->SetInternalName(name);
        }
        const CPoint place(offset.x + at.x, offset.y + at.y);
        PlaceChild(pCopy, place, true);
        if (bSelect)
            AddToSelection(pCopy, 2);
        if (pData) {
            // The record is applied once the copy is on the page, because the tidying may take the
            // copy off again or replace it by its picture. Nothing may use pCopy after this;
            // callers that pass data therefore pass no bSelect.
            pCopy->ApplyMergeRecord(pData, pOptions);
            TidyMergedCopy(this, pCopy, place);
        }
    }
    // Done after the whole label is copied, so that the next label starts without a pending story.
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        if (CTextRect* pFrame = AsTextFrame(pGroup->GetNextChild(&pos)))
            pFrame->ClearPendingStory();
}

// Fills one sheet with labels from consecutive merge records. *pRemaining counts a record's labels
// down from a full cycle to 1, and those at or below skipBetween stay blank: with a cycle of 5 and
// skipBetween 2, the counts 5, 4 and 3 print while 2 and 1 do not. This count and
// options.skipBefore live with the caller, so a record can continue on the next sheet. The label
// page's selection must hold the design.
void CPage::FillFromLabelPage(CMergeDataSource* pSource, CPage* pLabelPage, int maxLabels,
                              int columns, int rows, int xStep, int yStep, MergeOptions& options,
                              int* pRemaining)
{
    m_selectionGroup.EmptyLists();
    DeleteAllChildren();
    if (!pLabelPage || !pRemaining)
        return;
    m_ptSelectionOffset = pLabelPage->m_ptSelectionOffset;
    pLabelPage->GetSelectionGroup()->SortByStackingOrder(1);
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const CPoint start = m_ptSelectionOffset;
    const int cycle = options.Cycle();
    int column = 0, row = 0;
    bool ended = maxLabels <= 0;
    for (int n = 0; !ended && column < columns && row < rows;) {
        const CPoint at(start.x + column * xStep, start.y + row * yStep);
        if (*pRemaining > options.skipBetween && options.skipBefore <= 0)
            PlaceLabelCopy(pLabelPage, at, start, n, pSource, &options, FALSE);
        // Blank positions count too, so n follows the place on the sheet and maxLabels limits
        // positions, not printed copies.
        ++n;
        ended = n >= maxLabels;
        if (options.order == 0) {
            if (++column >= columns) {
                column = 0;
                ++row;
            }
        } else if (++row >= rows) {
            row = 0;
            ++column;
        }
        // Labels skipped at the start use up skipBefore alone; the record's count begins after
        // them.
        if (options.skipBefore > 0) {
            --options.skipBefore;
        } else if (*pRemaining <= 1) {
            // The record's last label: the next record starts, unless the
            // next sheet's run moves to it.
            if (pSource && !ended)
                pSource->MoveNext(1);
            *pRemaining = cycle;
        } else {
            --*pRemaining;
        }
    }
}

// Takes over pObject: clones replace it on the page and it is deleted at the end. After the
// skipped labels, count limits the positions handled, blank ones included.
void CPage::RepeatOnParts(CDraw* pObject, int skip, int count, int order, int gap, int copies)
{
    POINT origin{};
    GetDirectChildOffset(&origin, pObject);
    if (!pObject || (origin.x == -1 && origin.y == -1))
        return;
    int columns = 1, rows = 1;
    GetPartCount(columns, rows);
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const CPoint step = m_grid.m_step;
    // Taken off the page without being deleted, as it is still the pattern for the clones.
    RemoveChild(pObject, 0);
    // A cycle of no label is one copy: it never divides.
    if (gap + copies <= 0) {
        gap = 0;
        copies = 1;
    }
    const int cycle = gap + copies;
    // Starting below zero brings c to 0 at the first label after the skipped ones. With skip 2,
    // copies 2 and gap 1, c runs -2, -1 (skipped), 0, 1 (filled), 2 (blank), then 0 again.
    int c = -skip;
    int handled = 0;
    for (int i = 0; i < columns * rows && handled < count; ++i) {
        if (skip > 0) {
            --skip;
        } else {
            if (c < copies) {
                int column = 0, row = 0;
                LabelCell(i, columns, rows, order, column, row);
                CDraw* pCopy = pObject->Clone();
                if (order == 0) {
                    CString name = pCopy->GetInternalName();
                    const int at = name.Find('@');
                    // The number goes in front of the sign: for the first label "No@" becomes
                    // "No01@". Filling down leaves names as they are.
                    if (at >= 0) {
                        CString number;
                        number.Format("%02i", handled + 1);
                        name.Insert(at, number);
                        pCopy->SetInternalName(name);
                    }
                }
                PlaceChild(pCopy, CPoint(origin.x + column * step.x, origin.y + row * step.y),
                           false);
            }
            ++handled;
        }
        c = (c + 1) % cycle;
    }
    delete pObject;
    // The background object stays behind the copies.
    CDraw* pBack = FindByName("FOND", 1);
    POINT place{};
    GetDirectChildOffset(&place, pBack);
    if (pBack && !(place.x == -1 && place.y == -1)) {
        // The copies were added at the tail, which is the back, so this object has to leave the
        // list and join the tail again after them.
        RemoveChild(pBack, 0);
        PlaceChild(pBack, CPoint(place), false);
    }
}

// Builds a page for printing that the caller owns. Without objects it carries only the page's
// settings, ready to be filled with labels.
CPage* CPage::MakePrintCopy(BOOL bSelectionOnly, bool withObjects)
{
    auto* pCopy = new CPage;
    CopyTo(pCopy);
    // Walking from tail to head while adding at the head keeps the stacking order.
    for (POSITION pos = withObjects ? m_records.GetTailPosition() : nullptr; pos;) {
        const ChildRecord& r = m_records.GetPrev(pos);
        CDraw* pObject = r.pChild;
        if (!pObject || (bSelectionOnly && !m_selectionGroup.Contains(pObject)))
            continue;
        // A clone is replaced by a clone of its source, so the printed page does not depend on a
        // link back to this one.
        CDraw* pSource = pObject->IsClone() ? static_cast<CClone*>(pObject)->GetSource() : nullptr;
        CDraw* pNew = pSource ? pSource->Clone() : CopyObject(pObject);
        if (!pNew)
            continue;
        pNew->SetParent(pCopy);
        // Both offsets of the record are carried over, since the untransformed and the current one
        // can differ.
        const POINT untransformed = r.untransformed, current = r.current;
        pCopy->AddUntransformedOffsetHead(&untransformed);
        pCopy->AddOffsetHead(&current);
        pCopy->AddChildHead(untransformed.x, untransformed.y, pNew);
    }
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CTextRect* pFrame = AsTextFrame(m_records.GetNext(pos).pChild))
            pFrame->ClearPendingStory();
    CopyFormatTo(pCopy, AppState().GetPrintBackground() != 0);
    pCopy->m_bPrinting = 1;
    return pCopy;
}

// The caller owns the returned sheet and calls this once per sheet with the same options and span,
// which carry the position within the records. This page's selection must already hold the label's
// objects.
CPage* CPage::MakeMergedSheet(CMergeDataSource* pSource, int k, int parts, int columns, int rows,
                              MergeOptions& options, int* pSpan)
{
    auto* pSheet = new CPage;
    CopyTo(pSheet);
    CopyFormatTo(pSheet, true);
    CString name;
    name.Format("%s - %d", m_szName, k);
    pSheet->SetName(name);
    // A single label needs no step.
    const CPoint step = columns * rows > 1 ? m_grid.m_step : CPoint(0, 0);
    pSheet->FillFromLabelPage(pSource, this, parts, columns, rows, step.x, step.y, options, pSpan);
    pSheet->EmptySelection();
    return pSheet;
}

void CPage::EmptySelection() { m_selectionGroup.EmptyLists(); }

BOOL CPage::HoldsMergedTextFrame()
{
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        CDraw* pChild = GetNextChild(&pos);
        if (AsTextFrame(pChild) && pChild->HasFields())
            return TRUE;
    }
    return FALSE;
}

// A design that does not keep to the first label is treated as one part, so the whole page takes
// one record.
int CPage::GetMergeParts(int& columns, int& rows)
{
    columns = rows = 1;
    if (DesignFitsFirstLabel()) {
        GetPartCount(columns, rows);
        columns = std::max(columns, 1);
        rows = std::max(rows, 1);
    }
    return columns * rows;
}

void CPage::FillSheetFromFirstLabel(CPage* pSource, MergeOptions& options, int columns, int rows,
                                    int xStep, int yStep, int* pRemaining)
{
    m_selectionGroup.EmptyLists();
    DeleteAllChildren();
    if (!pSource || !pRemaining)
        return;
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // This replaces the source page's own selection, so a caller that needs it must save it first.
    pSource->SelectLabelObjects(0, columns, xStep, yStep);
    pSource->GetSelectionGroup()->SortByStackingOrder(1);
    const CPoint start = pSource->m_ptSelectionOffset;
    const int background = AppState().GetPrintBackground();
    CBackBmp* pBackground = background != 0 ? pSource->m_pBackground : nullptr;
    // Skipped labels are passed by starting later and do not reduce *pRemaining, which counts
    // copies still to print over all sheets.
    for (int i = std::max(options.skipBefore, 0); i < columns * rows && *pRemaining > 0; ++i) {
        int column = 0, row = 0;
        LabelCell(i, columns, rows, options.order, column, row);
        // Mirrored columns: with 3 columns, column 0 becomes 2 and column 1 stays.
        if (m_nPaperKind & 1)
            column = columns - 1 - column;
        const CSize moved(column * xStep, row * yStep);
        // A background fitted to one label is repeated on each one; a sheet's
        // gives each label filled its own part.
        if (CDraw* pPicture = pBackground ? pBackground->Clone() : nullptr) {
            auto* pPiece = static_cast<CBackBmp*>(pPicture);
            CPoint at = m_ptPosition + CPoint(m_grid.m_origin) + moved;
            if (!pBackground->m_bFitToLabel) {
                // The crop rectangle is measured from the page's corner, so the cropped piece is
                // placed from that corner as well and not from the label's.
                const CPoint corner = CPoint(m_grid.m_origin) + moved;
                pPiece->CropImage(corner.x, corner.y, corner.x + m_grid.m_size.cx, corner.y + m_grid.m_size.cy,
                                  FALSE);
                at = m_ptPosition;
            }
            // This mode enlarges the piece by 5 % about its own centre: a width of 1000 becomes
            // 1050, with 25 more on each side.
            if (background == 2) {
                const CPoint centre = pPiece->Rect().CenterPoint();
                pPiece->Transform(COperation(kTransformScale, 1.05, centre.x, centre.y, 1.05), TRUE, TRUE, FALSE);
            }
            // Goes in before the label's objects, which are then added in front of it.
            PlaceChild(pPiece, at, true);
            AddToSelection(pPiece, 2);
        }
        PlaceLabelCopy(pSource, start + moved, start, i, nullptr, nullptr, TRUE);
        --*pRemaining;
    }
    // Only the first sheet of a run skips labels.
    options.skipBefore = 0;
}

// Prints this page as one sheet or as a run of them. For each sheet a temporary page is built,
// filled and drawn, so the page's own objects stay in place. The caller starts the first sheet and
// ends the last; the loop handles the sheet changes between them. The result is TRUE even when a
// run stops early.
BOOL CPage::PrintPage(CDC* pDC, double zoom, int x, int y, RECT area, CPrintInfo* pInfo)
{
    CTavixDoc* pDoc = m_pDocument;
    const BOOL bPreview = pInfo && pInfo->m_bPreview;
    if (pDoc && !bPreview && GetView()) {
        // Removing empty texts goes on the undo stack as one step, and only if something was
        // removed; otherwise the task is dropped here.
        auto pTask = std::make_unique<CMultiTask>(pDoc);
        DeleteEmptyTexts(pTask.get());
        if (pTask->GetCount() > 0)
            pDoc->m_taskStack.AddTask(pTask.release());
    }
    if (pDoc)
        pDoc->SetCurrentPage(this, 0);
    m_bPrinting = 1;
    MergeOptions options = PrintOptionsOf(pInfo);
    const int background = AppState().GetPrintBackground();
    const bool pageBackground = background != 0 && m_pBackground && !m_pBackground->m_bFitToLabel;
    const bool merge = options.mergeRecords == 1;
    // One copy with no merge, no skipped labels and no sheet background prints the page as it
    // stands.
    const bool run = options.copies > 1 || merge || options.skipBefore > 0 || pageBackground;

    int columns = 1, rows = 1;
    const int labels = run ? std::max(GetPartCount(columns, rows), 1) : 1;
    const CPoint step = m_grid.m_step;
    CMergeDataSource* pData = merge && pDoc ? pDoc->GetMergeSource() : nullptr;
    const int cycle = options.Cycle();
    int shown = 0;
    long long total = 1; // labels of the run, skipped ones included
    bool noRecord = false;
    if (run && merge) {
        int records = 0;
        if (pData) {
            // The record on show is remembered before the move to the first one, so that it can be
            // restored at the end.
            shown = pData->m_nCurrent;
            pData->MoveFirst(1);
            records = pData->m_nSelected;
        }
        // Without a record the sheet prints as a page without objects does.
        noRecord = records <= 0;
        // The gap after the last record is not counted. A cycle of 3 with skipBetween 1, 10
        // records and 2 skipped labels gives 30 - 1 + 2 = 31.
        total = noRecord ? 0 : (long long)cycle * records - options.skipBetween + options.skipBefore;
    } else if (run) {
        total = (long long)options.skipBefore + std::max(options.copies, 1);
    }
    total = std::max(total, 0LL);
    // Rounded up, and at least one sheet: 31 labels at 12 per sheet need 3.
    const long long sheets = std::max((total + labels - 1) / labels, 1LL);
    // Without records there is no gap to leave: the run holds its copies
    // alone, as many as its label count says.
    int remaining = merge ? cycle : std::max(options.copies, 1);

    const CString printer = pInfo ? pInfo->GetDeviceName() : CString();
    const CPoint shift = GetPrinterCalibrationOffset(printer, m_bPortrait);
    CPage* pMaster = pDoc ? pDoc->m_pMasterPage : nullptr;
    const int outlines = AppState().GetPrintOutlines(), marks = AppState().GetPrintMarks();
    std::unique_ptr<CPage> pCopy;

    // The end runs on every way out: a cancel, a printer error, an exception.
    struct End {
        CPage* pPage;
        CMergeDataSource* pData;
        int shown;
        std::unique_ptr<CPage>& copy;
        // Declared after pCopy, this object is destroyed first, so the reference to the copy is
        // still valid here.
        ~End()
        {
            pPage->m_bPrinting = 0;
            copy.reset();
            if (pData) {
                pData->GoToRecord(shown);
                if (pData->m_nDisplayMode == 1)
                    pData->ShowFieldMarkers();
            }
        }
    } end{this, run && merge ? pData : nullptr, shown, pCopy};

    for (long long s = 1; s <= sheets; ++s) {
        if (s > 1) {
            // Preparing the device context may end the job, which is why the flag is tested
            // straight after it.
            if (CPageViewLink* pView = GetView())
                pView->PreparePrintDC(pDC, pInfo);
            if (pInfo && !pInfo->m_bContinuePrinting)
                break;
            if (pInfo && pDC)
                pInfo->m_rectDraw.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES),
                                          pDC->GetDeviceCaps(VERTRES));
            if (!pDC || pDC->StartPage() <= 0)
                break;
            if (pMaster && pMaster != this) {
                // The master prints as it stands on every sheet, neither
                // repeated nor merged.
                ++pMaster->m_nConstructionKind;
                // PrintPage takes its options from the print info, so plain ones stand in while
                // the master prints; the run's own must be put back before anything else reads
                // them.
                MergeOptions plain = MergeOptions::Plain();
                void* pKept = pInfo ? pInfo->m_lpUserData : nullptr;
                if (pInfo)
                    pInfo->m_lpUserData = &plain;
                pMaster->PrintPage(pDC, zoom, x, y, area, pInfo);
                if (pInfo)
                    pInfo->m_lpUserData = pKept;
                // The nested call made the master the current page.
                if (pDoc)
                    pDoc->SetCurrentPage(this, 0);
                m_bPrinting = 1;
            }
        }
        // The previous sheet is released before the next is built, so the two are not in memory
        // together.
        pCopy.reset();
        // A label run fills its sheet afresh: the page's objects would be
        // copied only to be deleted.
        pCopy.reset(MakePrintCopy(pInfo && pInfo->m_bSelectionOnly, !run));

        if (run) {
            // Filling a sheet works through this page's selection, so the user's selection and its
            // offset are kept here and restored below.
            std::vector<CDraw*> kept;
            for (POSITION pos = m_selectionGroup.GetLastChildPosition(nullptr); pos;)
                kept.push_back(m_selectionGroup.GetPrevChild(&pos));
            const CPoint keptOffset = m_ptSelectionOffset;
            if (bPreview)
                m_selectionGroup.EmptyLists();
            else
                RefreshView();
            SelectAllForRepeat();
            if (noRecord) {
                pCopy->DeleteAllChildren();
            } else if (merge) {
                // FillFromLabelPage does not move on when a record ends exactly at the sheet's
                // end, but leaves the count at a full cycle; the move is made here.
                if (s > 1 && remaining == cycle && pData)
                    pData->MoveNext(1);
                // The last sheet may be partly filled: of 31 labels at 12 per sheet, the third
                // gets 31 - 24 = 7.
                const long long left = total - (s - 1) * labels;
                pCopy->FillFromLabelPage(pData, this, int(std::min<long long>(left, labels)),
                                         columns, rows, step.x, step.y, options, &remaining);
            } else {
                pCopy->FillSheetFromFirstLabel(this, options, columns, rows, step.x, step.y,
                                               &remaining);
            }
            m_selectionGroup.EmptyLists();
            for (CDraw* pMember : kept)
                AddToSelection(pMember, 2);
            m_ptSelectionOffset = keptOffset;
        }

        if (pDC) {
            // Without a merge the labels carry their parts of the sheet's picture.
            if (pageBackground && merge)
                m_pBackground->Draw(m_ptPosition.x + shift.x, m_ptPosition.y + shift.y, pDC, zoom,
                                    x, y, area, 1, 0, 0);
            pCopy->DrawObjects(pDC, zoom, x, y, area, nullptr, 1, shift);
            if (outlines || marks)
                m_grid.Draw(pDC, zoom, CPoint(x, y), m_ptPosition + shift, m_pageSize, outlines,
                            marks);
        }
        // The last sheet is left open for the caller. Without a device context the run cannot go
        // beyond its first sheet.
        if (s < sheets) {
            if (!pDC || pDC->EndPage() <= 0)
                break;
            if (!PrintAbortProc(pDC, 0))
                break;
        }
    }
    return TRUE;
}
