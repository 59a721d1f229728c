#include "view/commands/CColorCommands.h"

#include "app/controls/CDlgColor.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"

BEGIN_MESSAGE_MAP(CColorCommands, CViewCommands)
    ON_COMMAND_RANGE(ID_COLOR_LINE, ID_COLOR_HIGHLIGHT, OnColorCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COLOR_LINE, ID_COLOR_HIGHLIGHT, OnUpdateColorCommand)
END_MESSAGE_MAP()

namespace {

// The colour window's kinds, which are also the setting codes of the colours.
enum ColorCode : int {
    kCodeFill = 8,
    kCodeSecond = 9,
    kCodeLine = 10,
    kCodeFillAndLine = 11,
    kCodeChars = 12,
    kCodeHighlight = 13,
    kCodeFillStyle = 14,
    kCodeShadow = 15,
};
constexpr int kCodeDash = 5, kCodeLineWidth = 6;
constexpr int kDashNone = 5;
constexpr double kPointsToWidth = 35.71;

// Keeps a colour of a setting code in a style record; other codes keep nothing.
void StoreColor(CSettings& record, int code, COLORREF color)
{
    switch (code) {
    case kCodeFill: record.m_fillColor = color; break;
    case kCodeSecond: record.m_secondColor = color; break;
    case kCodeLine: record.m_lineColor = color; break;
    case kCodeFillAndLine: record.m_fillColor = record.m_lineColor = color; break;
    case kCodeShadow: record.m_shadowColor = color; break;
    default: break;
    }
}

bool HasSelection(CTmpGroup* selection) { return selection && selection->GetChildCount() > 0; }

} // namespace

CColorCommands::~CColorCommands() { delete m_pColorDialog; }

int CColorCommands::StyleFamily(bool graphicTextMode) const
{
    if (graphicTextMode && AppEditMode() == EditMode::GraphicText)
        return 1;
    CTmpGroup* selection = m_view.CurrentSelection();
    if (!HasSelection(selection))
        return 0;
    return (selection->ContainsText(2) || selection->IsTTChar()) ? 1 : 0;
}

// --- The colour commands -----------------------------------------------------------

void CColorCommands::OnUpdateColorCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CColorCommands::OnColorCommand(UINT nID)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    if (nID < ID_COLOR_LINE || nID > ID_COLOR_HIGHLIGHT || !m_view.m_pCurrentPage || !HasSelection(selection))
        return;
    if (m_pColorDialog && m_pColorDialog->m_hWnd && m_pColorDialog->IsWindowVisible()) {
        m_pColorDialog->SelectColorButton(int(nID - ID_COLOR_LINE));
        return;
    }
    const bool selectionMode = AppEditMode() == EditMode::Selection;
    const bool framesOrTables =
        selection->ContainsText(1) || selection->GetTableKind() != 0 || selection->AreAllCells();
    CSettings& shapes = m_view.m_defaultStyles[0][1];
    CSettings& record = m_view.m_defaultStyles[StyleFamily(false)][1];
    switch (nID) {
    case ID_COLOR_LINE:
        // Frames and tables without a border take the border-and-fill dialog (to come).
        if (!selection->SupportsOutlineStyle() || (framesOrTables && selectionMode && shapes.m_lineWidth == 0))
            return;
        ShowColorDialog(record.m_lineColor, &record, kCodeLine);
        break;
    case ID_COLOR_FILL:
        if (!selection->SupportsFill(1) || (framesOrTables && selectionMode && shapes.m_fillKind != kFillSolid))
            return;
        ShowColorDialog(record.m_fillColor, &record,
                        record.m_fillColor == record.m_lineColor ? kCodeFillAndLine : kCodeFill);
        break;
    case ID_COLOR_SECOND:
        if (!selection->SupportsFill(2))
            return;
        ShowColorDialog(record.m_secondColor, &record, kCodeSecond);
        break;
    case ID_COLOR_SHADOW:
        // Without an extrusion the shadow-and-extrusion dialog comes instead (to come).
        if (!CDlgColor::SelectionHasExtrusion(selection))
            return;
        ShowColorDialog(record.m_shadowColor, &record, kCodeShadow);
        break;
    case ID_COLOR_CHARS:
        if (!(selection->ContainsText(1) || selection->ContainsText(2) || selection->AreAllTables()))
            return;
        ShowColorDialog(m_view.m_textColors[0], &record, kCodeChars);
        break;
    default:
        if (!selection->ContainsText(1))
            return;
        ShowColorDialog(m_view.m_textColors[1], &record, kCodeHighlight);
        break;
    }
}

// A hidden window is shown again; a new one opens over the view's top-left corner.
void CColorCommands::ShowColorDialog(COLORREF color, CSettings* pRecord, int kind)
{
    if (m_pColorDialog && m_pColorDialog->m_hWnd) {
        m_pColorDialog->SetColor(color, pRecord, kind);
        m_pColorDialog->ShowWindow(SW_SHOW);
        m_pColorDialog->UpdateFromSelection();
        return;
    }
    delete m_pColorDialog;
    m_pColorDialog = new CDlgColor(&m_view);
    m_pColorDialog->m_pView = &m_view;
    m_pColorDialog->SetColor(color, pRecord, kind);
    if (!m_pColorDialog->Create(IDD_COLOR, &m_view)) {
        delete m_pColorDialog;
        m_pColorDialog = nullptr;
        return;
    }
    CRect view, dialog;
    m_view.GetWindowRect(&view);
    m_pColorDialog->GetWindowRect(&dialog);
    m_pColorDialog->MoveWindow(view.left, view.top, dialog.Width(), dialog.Height());
    m_pColorDialog->ShowWindow(SW_SHOW);
}

void CColorCommands::CloseColorDialog()
{
    delete m_pColorDialog;
    m_pColorDialog = nullptr;
}

void CColorCommands::FollowSelection(int record, COLORREF firstText, COLORREF secondText)
{
    CDlgColor* dialog = m_pColorDialog;
    if (m_bApplying || !dialog || !dialog->m_hWnd || !dialog->IsWindowVisible())
        return;
    CTmpGroup* selection = m_view.CurrentSelection();
    const int kind = dialog->GetKind();
    bool shown = false;
    COLORREF color = 0;
    if (record >= 0 && HasSelection(selection)) {
        const CSettings& style = m_view.StyleRecord(record);
        switch (kind) {
        case kCodeFill:
        case kCodeFillAndLine:
            shown = selection->SupportsFill(1);
            color = style.m_fillColor;
            break;
        case kCodeSecond:
            shown = selection->SupportsFill(2);
            color = style.m_secondColor;
            break;
        case kCodeLine: {
            const bool framesOrTables = selection->ContainsText(1) ||
                                        (selection->AreAllTables() && AppEditMode() == EditMode::Selection);
            shown = selection->SupportsOutlineStyle() && !(framesOrTables && m_view.StyleRecord(1).m_lineWidth == 0);
            color = style.m_lineColor;
            break;
        }
        case kCodeChars:
            shown = selection->ContainsText(1) || selection->ContainsText(2) || selection->AreAllTables();
            color = firstText;
            break;
        case kCodeHighlight:
            shown = selection->ContainsText(1);
            color = secondText;
            break;
        case kCodeShadow:
            shown = CDlgColor::SelectionHasExtrusion(selection);
            color = style.m_shadowColor;
            break;
        default: break;
        }
    }
    if (!shown) {
        dialog->ShowWindow(SW_HIDE);
        return;
    }
    dialog->SetColor(color, &m_view.StyleRecord(record), kind);
    dialog->UpdateFromSelection();
}

// --- What the colour window applies ---------------------------------------------------

LRESULT CColorCommands::ApplySettingChange(WPARAM nCode, LPARAM lValue)
{
    int code = int(nCode);
    const COLORREF color = COLORREF(lValue);
    const int family = StyleFamily(true);
    CSettings& current = m_view.m_defaultStyles[family][1];
    CSettings& defaults = m_view.m_defaultStyles[family][0];
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    LRESULT result = 0;
    if (HasSelection(selection) && doc) {
        const bool textColor = code == kCodeChars || code == kCodeHighlight;
        if (textColor && (selection->ContainsText(1) || selection->AreAllTables())) {
            // The characters of frames and tables keep their colours until text tasks exist; the colour becomes
            // the view's current one.
            m_view.m_textColors[code - kCodeChars] = color;
        } else {
            if (code == kCodeChars)
                code = kCodeFillAndLine;
            StoreColor(current, code, color);
            m_bApplying = true;
            try {
                CWaitCursor wait;
                doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, current, code));
                result = 1;
                m_view.UpdateContextBars();
            } catch (...) {
                m_bApplying = false;
                throw;
            }
            m_bApplying = false;
        }
    }
    if (code == kCodeChars || code == kCodeHighlight)
        m_view.m_textColors[code - kCodeChars] = color;
    else
        StoreColor(defaults, code, color);
    return result;
}

LRESULT CColorCommands::OnLineStyleChanged(WPARAM dash, LPARAM points)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (AppEditMode() == EditMode::TextBlock || !HasSelection(selection) || !doc)
        return 0;
    CWaitCursor wait;
    const int family = StyleFamily(false);
    const int width = int(dash) == kDashNone ? 0 : int(points);
    for (CSettings* record : {&m_view.m_defaultStyles[family][0], &m_view.m_defaultStyles[family][1]}) {
        record->m_dashStyle = int(dash);
        record->m_lineWidthPt = width;
        record->m_lineWidth = int(width * kPointsToWidth);
    }
    auto* multi = new CMultiTask(doc);
    try {
        multi->AddAndDo(new CChangeSettingsTask(doc, m_view.m_defaultStyles[family][0], kCodeDash));
        multi->AddAndDo(new CChangeSettingsTask(doc, m_view.m_defaultStyles[family][0], kCodeLineWidth));
    } catch (...) {
        delete multi;
        throw;
    }
    doc->m_taskStack.AddTask(multi);
    return 1;
}

LRESULT CColorCommands::OnFillStyleChanged(WPARAM, LPARAM)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!HasSelection(selection) || !doc)
        return 0;
    CWaitCursor wait;
    doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, m_view.m_defaultStyles[StyleFamily(false)][1], kCodeFillStyle));
    return 1;
}
