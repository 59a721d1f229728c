// The selection bar after a selection change: which of the view's four
// current style records it shows, taken from the selected object's style.
#include "view/CTavixView.h"

#include "app/AppMode.h"
#include "app/CColorsBar.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"

namespace {

constexpr COLORREF kNone = CColorsBar::kNoColor;

} // namespace

void CTavixView::SyncTextAttributes(CDraw*)
{
    // Text objects give no attributes of their own.
}

void CTavixView::ShowSelectionStyle(int record, COLORREF first, COLORREF second)
{
    m_nShownRecord = record;
    GetColorsBar().SetColors(StyleRecord(record), first, second);
}

void CTavixView::UpdateContextBars()
{
    CTmpGroup* group = CurrentSelection();
    if (!group)
        return;
    CTavixApp* app = GetTavixApp();
    const int mode = app ? app->m_nMode : 0;
    const CMainFrame* frame = app ? app->m_pMainFrame : nullptr;
    if (!(frame && frame->IsFullScreen()) && (mode == 0 || mode == kModeTextBlock || mode == kModeGraphicText))
        group->UpdateStyleBar();

    const int count = group->GetChildCount();
    if (count == 0) {
        m_nShownRecord = mode == kModeGraphicText ? 2 : 0;
        for (int i = 0; i < 6; ++i)
            GetColorsBar().SetSwatchColor(kNone, i);
        return;
    }
    if (count > 1) {
        ShowSelectionStyle(group->ContainsText(2) ? 3 : 1, kNone, kNone);
        return;
    }
    CDraw* object = group->GetSingleMember();
    int record = 1;
    bool textColors = false;   // the view's current text colours
    bool fillAsText = false;   // the record's fill colour as the text colour
    if (object->GetTableKind() != 0) {
        SyncTextAttributes(object);
        textColors = true;
    } else if (object->GetTextKind() != 0) {
        SyncTextAttributes(object);
        if (object->IsTextRect()) {
            textColors = true;
        } else {
            record = 3;
            fillAsText = true;
        }
    } else if (object->IsTTChar() || object->IsTreeDiagram()) {
        record = 3;
        fillAsText = true;
    }
    object->GetSettings(&StyleRecord(record));
    COLORREF first = kNone, second = kNone;
    if (textColors) {
        first = m_textColors[0];
        second = m_textColors[1];
    } else if (fillAsText) {
        first = StyleRecord(record).m_fillColor;
    }
    ShowSelectionStyle(record, first, second);
}
