// Paste special, the deletion of characters that belong to a text (the
// text is taken apart first, once the user agreed), and the double click on
// the selected object.
#include "view/CTavixView.h"

#include "document/CAppState.h"
#include "app/CMsgWithDontsee.h"
#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "document/CAppClipboard.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/Clipboard.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CTaskStack.h"
#include "undo/CUngroupTask.h"
#include "view/dialogs/CDlgPaste.h"
#include "view/input/MouseStates.h"

#include <vector>

namespace {

constexpr int kSettingsGradientPoint = 18;

} // namespace

void CTavixView::OnEditPasteSpecial()
{
    CDlgPaste dialog(this);
    if (IsClipboardFormatAvailable(CF_METAFILEPICT))
        dialog.AddKind(kPasteMetafile);
    if (IsClipboardFormatAvailable(CF_BITMAP))
        dialog.AddKind(kPasteBitmap);
    if (IsClipboardFormatAvailable(CF_TEXT))
        dialog.AddKind(kPasteText);
    if (IsClipboardFormatAvailable(CF_DIB))
        dialog.AddKind(kPasteDib);
    if (IsClipboardFormatAvailable(CAppClipboard::PrivateFormat()))
        dialog.AddKind(kPastePrivate);
    if (dialog.DoModal() != IDOK || dialog.GetKind() <= 0 || !m_pCurrentPage)
        return;
    EndTextEditing();
    EndCurrentEdits(GetTavixApp() ? GetTavixApp()->m_mode : EditMode::Selection, TRUE);
    // Pasted at once, without placement, at a fixed point of the window.
    CPoint at;
    DeviceToDocPoint(at, 150, 150, m_zoom);
    at += m_scrollOrigin;
    BOOL created = FALSE;
    try {
        if (dialog.GetKind() == int(kPastePrivate))
            created = CAppClipboard::PasteObjects(GetTavixDocument(), m_pCurrentPage, at);
        else if (dialog.GetKind() != int(kPasteText)) // text objects come with the text tools
            created = PastePicture(at);
    } catch (const CException&) {
        AfxReportCurrentException();
        return;
    }
    if (!created) {
        AfxMessageBox(IDS_CANNOT_CREATE_OBJECT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!NothingSelected())
        InvalidateDocRect(m_pCurrentPage->GetSelectionRect(), TRUE, 1);
}

// Selected characters of a text cannot be deleted on their own: with the
// user's agreement each such text is ungrouped first. FALSE when the user
// cancelled.
BOOL CTavixView::UngroupTextsOfSelection()
{
    CTavixDoc* doc = GetTavixDocument();
    CTmpGroup* group = CurrentSelection();
    // Each pass takes one text apart, so the walk ends.
    for (int guard = group->GetChildCount() + 1; guard > 0; --guard) {
        CDraw* parent = nullptr;
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos && !parent;) {
            CDraw* p = group->GetNextChild(&pos)->GetParent();
            if (p && p != m_pCurrentPage && p->GetTextKind() != 0)
                parent = p;
        }
        if (!parent)
            return TRUE;
        CString message;
        message.LoadString(IDS_TEXT_BECOMES_FIGURE);
        CMsgWithDontsee box(message, this);
        if (box.DoModal() != IDOK)
            return FALSE;
        if (CTavixApp* app = GetTavixApp())
            app->m_defaults.m_warnTextToFigureView = box.m_nShowAgain;
        std::vector<CDraw*> saved;
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
            saved.push_back(group->GetNextChild(&pos));
        m_pCurrentPage->SelectObject(parent, FALSE);
        doc->m_taskStack.AddTask(new CUngroupTask(doc));
        group->EmptyLists();
        for (CDraw* object : saved)
            m_pCurrentPage->SelectObject(object, TRUE);
    }
    return TRUE;
}

void CTavixView::OpenSelectedObject(CPoint point)
{
    CTavixDoc* doc = GetTavixDocument();
    CDraw* object = GetSingleSelection();
    if (HasMouseState() && GetMouseState() == MS_GRADIENT_PRESSED && object && doc) {
        CSettings style;
        object->GetSettings(&style);
        doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, style, kSettingsGradientPoint));
    }
    SetMouseState(MS_IDLE);
    if (!object || !doc)
        return;
    auto* complex = dynamic_cast<CComplexDraw*>(object);
    if (auto* text = dynamic_cast<CTextDraw*>(object); text && object->GetTextKind() != 0) {
        if (object->IsTextRect()) {
            doc->OnModeTextBlock(ID_MODE_TEXT_BLOCK);
            return;
        }
        doc->OnModeGraphicText(ID_MODE_GRAPHIC_TEXT);
        SetMouseState(kMouseEditingText);
        text->SetEditMode(1);
        // Placing the caret at the click comes with the text caret.
        (void)point;
        StartCaretTimer();
        return;
    }
    if (object->IsBarCode() || object->GetTableKind() == 3 ||
        (complex && complex->GetComplexType() == kComplexYearCalendar))
        OnObjectProperties();
    // Trees, pictures and word-art tags open their editors with their commands.
}
