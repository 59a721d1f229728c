// Every transformation of the selection reaches the document here: the
// handle drags and the transformation dialogs build a request, and the
// view turns it into undo tasks. With Ctrl held the fonts of a text frame or
// of a table's cells, and a line's width, follow the scaling.
#include "view/CTavixView.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CSettings.h"
#include "drawing/CTransformator.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/WinInput.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CTextRect.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CMultiTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CTableauTasks.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "undo/CTransformObjectTask.h"
#include "undo/TransformRequest.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinLineWidth = 36;

// A scaling to nothing cannot be undone: the objects would lose their shape.
bool CollapsesObjects(const TransformRequest& r)
{
    return (r.kind == 6 || r.kind == 9) && (r.value1 == 0.0 || r.value2 == 0.0);
}

CTransformObjectTask* NewTransformTask(CTavixDoc* doc, const TransformRequest& r)
{
    return new CTransformObjectTask(doc, r);
}

void PushMulti(CTavixDoc* doc, CMultiTask* multi)
{
    if (multi->GetCount() > 0)
        doc->m_taskStack.AddTask(multi);
    else
        delete multi;
}

// The undo tasks of a request on the selection, o its single object.
void PushTransformTasks(CTavixDoc* doc, CDraw* o, const TransformRequest& r)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    auto* frame = dynamic_cast<CTextRect*>(o);
    if (frame && frame->GetChainNumber() == 0 && ctrl) {
        auto* multi = new CMultiTask(doc);
        multi->AddAndDo(NewTransformTask(doc, r));
        auto* clone = dynamic_cast<CTextRect*>(o->Clone());
        if (clone) {
            const double area = r.value1 * r.value2;
            if (area != 1.0 && clone->GetBlock()) {
                CNewBlock* block = clone->GetBlock();
                for (int i = block->GetParagraphCount() - 1; i >= 0; --i)
                    block->ScaleParagraphFont(i, std::sqrt(std::abs(area)));
                block->UpdateCaret();
            }
            multi->AddAndDo(new CReplaceObjectTask(doc, o, clone, 3));
        }
        PushMulti(doc, multi);
        return;
    }
    // A table's cells keep their text in proportion: every size of every
    // cell, row by row, scaled by the square root of the area factor.
    if (auto* table = dynamic_cast<CTableau*>(o); table && table->GetTableKind() != 0 && ctrl) {
        auto* multi = new CMultiTask(doc);
        multi->AddAndDo(NewTransformTask(doc, r));
        const double scale = std::sqrt(std::abs(r.value1 * r.value2));
        if (scale != 1.0) {
            const int rows = table->CountCellsInColumn(-1), columns = table->CountCellsInRow(-1);
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    if (CCell* cell = table->FindCell(row, column); cell && cell->GetBlock())
                        multi->AddAndDo(new CStaticTextTaskFit(doc, cell, scale));
        }
        PushMulti(doc, multi);
        return;
    }
    // A table is never drawn mirrored: its rows or columns are reordered and
    // it is scaled by the factors' sizes to where the mirror would put it.
    if (auto* table = dynamic_cast<CTableau*>(o);
        table && table->GetTableKind() != 0 && r.kind == 6 && (r.value1 < 0 || r.value2 < 0)) {
        CPage* page = doc->m_pCurrentPage;
        CRect rc = page->GetSelectionRect();
        rc.OffsetRect(-page->m_ptSelectionOffset.x, -page->m_ptSelectionOffset.y);
        POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
        CTransformator(COperation(kTransformScale, r.value1, r.centreX, r.centreY, r.value2))
            .TransformPoints(corners, 4, TRUE);
        LONG left = corners[0].x, top = corners[0].y;
        for (const POINT& p : corners) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
        }
        TransformRequest scaled;
        scaled.value1 = std::abs(r.value1);
        scaled.value2 = std::abs(r.value2);
        scaled.centreX = rc.left;
        scaled.centreY = rc.top;
        scaled.copies = r.copies;
        scaled.kind = 6;
        scaled.offset[0] = r.offset[0] + int(left - rc.left);
        scaled.offset[1] = r.offset[1] + int(top - rc.top);
        scaled.colorFlag = r.colorFlag;
        auto* multi = new CMultiTask(doc);
        multi->AddAndDo(new CTableauTaskPermuteRowCols(doc, r.value2 < 0, r.value1 < 0));
        multi->AddAndDo(NewTransformTask(doc, scaled));
        PushMulti(doc, multi);
        return;
    }
    if (o && o->IsLine() && o->HasLineWidth() && r.kind == 6 && ctrl && r.copies == 0) {
        auto* multi = new CMultiTask(doc);
        TransformRequest plain;
        plain.value1 = r.value1;
        plain.value2 = r.value2;
        plain.centreX = r.centreX;
        plain.centreY = r.centreY;
        plain.kind = 6;
        for (int i = 0; i < 3; ++i)
            plain.firstColor[i] = plain.lastColor[i] = 0x02000000;
        multi->AddAndDo(NewTransformTask(doc, plain));
        CSettings settings;
        o->GetSettings(&settings);
        const int width = int(std::sqrt(std::abs(r.value1 * r.value2)) * settings.m_lineWidth + 0.5);
        settings.m_lineWidth = std::max(width, kMinLineWidth);
        settings.m_lineWidthPt = int(settings.m_lineWidth / 35.71);
        multi->AddAndDo(new CChangeSettingsTask(doc, settings, 6));
        PushMulti(doc, multi);
        return;
    }
    doc->m_taskStack.AddTask(NewTransformTask(doc, r));
}

} // namespace

void CTavixView::ApplyTransformator(TransformRequest r)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || !m_pCurrentPage || CollapsesObjects(r))
        return;
    CWaitCursor wait;
    // The selection's handles lie outside its rectangle: its old and new
    // places are repainted with them, so none stays behind.
    InvalidateDocRect(m_pCurrentPage->GetSelectionRect(), FALSE, 1);
    PushTransformTasks(doc, GetSingleSelection(), r);
    InvalidateDocRect(m_pCurrentPage->GetSelectionRect(), FALSE, 1);
}
