/*
 * Runs the colour window and applies colours, outlines and fill styles to the selection. A colour
 * command opens or shows the window with a colour, a style record and a setting code; the window's
 * choice comes back to ApplySettingChange, which picks the kind of task. FollowSelection keeps the
 * window in step with later selections and stands still while a change is being applied. The
 * view's style records are shared by all of this: the first index is the family (0 shapes, 1
 * graphic text), the second is 0 for the defaults and 1 for the current style.
 */
#include "view/commands/CColorCommands.h"

#include "view/dialogs/color/CDlgColor.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "text/CNewBlock.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "graphictext/CTTBlock.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CDynamicTextTaskChangeTextSettings.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CObjectStyleCommands.h"
#include "view/commands/SelectionMembers.h"
#include "view/commands/SettingCodes.h"
#include "view/input/MouseStates.h"

#include <algorithm>
#include <memory>
#include <vector>

BEGIN_MESSAGE_MAP(CColorCommands, CViewCommands)
    ON_COMMAND_RANGE(ID_COLOR_LINE, ID_COLOR_HIGHLIGHT, OnColorCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COLOR_LINE, ID_COLOR_HIGHLIGHT, OnUpdateColorCommand)
END_MESSAGE_MAP()

namespace {

constexpr int kDashNone = 5;
constexpr double kPointsToWidth = 35.71;

// Keeps a colour of a setting code in a style record; other codes keep nothing.
void StoreColor(CSettings& record, int code, COLORREF color)
{
    // The text colour codes fall under the default too: they live in the view's m_textColors and
    // not in a style record.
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

// The window object belongs to this class, and deleting a null pointer does nothing if it was
// never opened.
CColorCommands::~CColorCommands() { delete m_pColorDialog; }

// Chooses the first index into the view's default styles. With graphicTextMode the editing mode
// alone can give 1, even with nothing selected; ApplySettingChange asks this way, so that a colour
// chosen before any text exists goes to the text's defaults. Otherwise the selection decides, and
// an empty one counts as shapes.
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
    // A window already in sight is only switched to the matching button, whose index is the
    // command's distance from the first one of the range; the line command is button 0.
    if (m_pColorDialog && m_pColorDialog->m_hWnd && m_pColorDialog->IsWindowVisible()) {
        m_pColorDialog->SelectColorButton(int(nID - ID_COLOR_LINE));
        return;
    }
    const bool selectionMode = AppEditMode() == EditMode::Selection;
    const bool framesOrTables =
        selection->ContainsText(1) || selection->GetTableKind() != 0 || selection->AreAllCells();
    // The border and fill tests below read the shapes' record whatever the selection's family is,
    // while the window is given the record of the family itself.
    CSettings& shapes = m_view.m_defaultStyles[0][1];
    CSettings& record = m_view.m_defaultStyles[StyleFamily(false)][1];
    switch (nID) {
    case ID_COLOR_LINE:
        // Frames and tables without a border take the border-and-fill dialog.
        if (framesOrTables && selectionMode && shapes.m_lineWidth == 0) {
            m_view.Commands<CObjectStyleCommands>().OnBorderAndFill();
            return;
        }
        // An outline colour would have nothing to show on, so the window does not open.
        if (!AnyMemberHasOutline(selection))
            return;
        ShowColorDialog(record.m_lineColor, &record, kCodeLine);
        break;
    case ID_COLOR_FILL:
        if (framesOrTables && selectionMode && shapes.m_fillKind != kFillSolid) {
            m_view.Commands<CObjectStyleCommands>().OnBorderAndFill();
            return;
        }
        if (!selection->SupportsFill(1))
            return;
        // When fill and line have the same colour the window opens on both together, so that one
        // choice keeps them equal; when they differ it changes the fill alone.
        ShowColorDialog(record.m_fillColor, &record,
                        record.m_fillColor == record.m_lineColor ? kCodeFillAndLine : kCodeFill);
        break;
    case ID_COLOR_SECOND:
        if (!selection->SupportsFill(2))
            return;
        ShowColorDialog(record.m_secondColor, &record, kCodeSecond);
        break;
    case ID_COLOR_SHADOW:
        // Without an extrusion the shadow-and-extrusion dialog comes instead.
        if (!CDlgColor::SelectionHasExtrusion(selection)) {
            m_view.Commands<CObjectStyleCommands>().OnShadowExtrusion();
            return;
        }
        ShowColorDialog(record.m_shadowColor, &record, kCodeShadow);
        break;
    case ID_COLOR_CHARS:
        if (!(selection->ContainsText(1) || selection->ContainsText(2) || selection->AreAllTables()))
            return;
        ShowColorDialog(m_view.m_textColors[0], &record, kCodeChars);
        break;
    // The range test at the top lets no foreign command come this far, so what remains is the
    // highlight.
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
    // An object may be left whose window has been destroyed. It is deleted before a new one takes
    // its place, or it would leak.
    delete m_pColorDialog;
    m_pColorDialog = new CDlgColor(&m_view);
    m_pColorDialog->m_pView = &m_view;
    m_pColorDialog->SetColor(color, pRecord, kind);
    // When the window cannot be created the pointer must go back to null, because the other
    // methods take a non-null pointer for a live object.
    if (!m_pColorDialog->Create(IDD_COLOR, &m_view)) {
        delete m_pColorDialog;
        m_pColorDialog = nullptr;
        return;
    }
    CRect view, dialog;
    m_view.GetWindowRect(&view);
    m_pColorDialog->GetWindowRect(&dialog);
    // Only the position changes; the size is the one the dialog was created with.
    m_pColorDialog->MoveWindow(view.left, view.top, dialog.Width(), dialog.Height());
    m_pColorDialog->ShowWindow(SW_SHOW);
}

void CColorCommands::CloseColorDialog()
{
    delete m_pColorDialog;
    m_pColorDialog = nullptr;
}

// Shows the new selection's colour for the setting the window is already on, or hides the window
// when the selection has no such setting. A negative record means that there is no style to show
// and hides it too. The window is never opened from here: once hidden, it stays so until a colour
// command shows it again.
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
            // Frames and tables with a border of width 0 have no line to colour. The window hides
            // for them, as OnColorCommand sends them to the border dialog instead.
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
    // Past this test the record is known not to be negative, since a colour counts as shown only
    // inside the block above.
    if (!shown) {
        dialog->ShowWindow(SW_HIDE);
        return;
    }
    dialog->SetColor(color, &m_view.StyleRecord(record), kind);
    dialog->UpdateFromSelection();
}

// --- What the colour window applies ---------------------------------------------------

CTextDraw* CColorCommands::TypedGraphicText() const
{
    // Text editing may sit one state down, under a gesture begun in it.
    const CArray<int, int>& states = m_view.m_mouseStates;
    // Only the first two states are looked at: a gesture followed by text editing counts as
    // typing, text editing in third place does not.
    bool editing = false;
    for (int i = 0; i < std::min<int>(2, int(states.GetSize())); ++i)
        editing = editing || states.GetAt(i) == MS_TEXT_EDITING;
    CDraw* single = editing ? m_view.GetSingleSelection() : nullptr;
    return single && single->GetTextKind() != 0 && !single->IsTextRect() ? dynamic_cast<CTextDraw*>(single) : nullptr;
}

// Applies one setting to the selection and remembers it for new objects. It returns 1 when a task
// was pushed and 0 when the colour only went to the text typed next, or when there was no
// selection or document. The defaults at the end are updated in all these cases.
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
    const bool textColor = code == kCodeChars || code == kCodeHighlight;
    if (HasSelection(selection) && doc) {
        m_bApplying = true;
        try {
            CWaitCursor wait;
            // Frames and tables keep the colour in their characters' attributes and need text
            // tasks; everything else takes it from a style record.
            if (textColor && (selection->ContainsText(1) || selection->AreAllTables())) {
                result = ApplyTextColor(code, color) ? 1 : 0;
            } else {
                // Graphic text has no character colour of its own: its letters are drawn shapes,
                // so the text colour becomes their fill and line together.
                if (code == kCodeChars)
                    code = kCodeFillAndLine;
                // The record has to hold the colour before the tasks below are built, as they take
                // their value from it.
                StoreColor(current, code, color);
                CTextDraw* edited = TypedGraphicText();
                if (edited && !edited->HasSelection()) {
                    // Only what is typed next takes the colour: no undo step.
                    edited->ApplySettings(current, code, TRUE);
                } else if (auto* block = dynamic_cast<CTTBlock*>(edited)) {
                    // The selected characters take it, each undone to its own.
                    doc->m_taskStack.AddTask(new CDynamicTextTaskChangeSettings(doc, block, current, code, 0));
                    result = 1;
                } else {
                    // Reached when no graphic text is being typed in, and also when the edited
                    // text is not a CTTBlock: the whole selection then takes the setting.
                    doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, current, code));
                    result = 1;
                }
            }
            // The bars are refreshed while the flag is still up, so a call to FollowSelection made
            // meanwhile returns at once and does not disturb the window.
            m_view.UpdateContextBars();
        } catch (...) {
            // The flag is taken down before the exception goes on; left up, it would stop the
            // window from following the selection for good.
            m_bApplying = false;
            throw;
        }
        m_bApplying = false;
    }
    // The code may have changed on the way. A text colour given to graphic text is now the fill
    // and line code and goes to the defaults; one given to frames is still a text code and goes to
    // place 0 or 1.
    if (code == kCodeChars || code == kCodeHighlight)
        m_view.m_textColors[code - kCodeChars] = color;
    else
        StoreColor(defaults, code, color);
    return result;
}

// The characters (12) or the highlight (13) of the selected frames and of
// every cell of the selected tables, as one step; highlighting is switched on
// first where the typing has it off.
bool CColorCommands::ApplyTextColor(int code, COLORREF color)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* selection = m_view.CurrentSelection();
    std::vector<CDraw*> targets = SelectionMembers(selection);
    // A selection that counts as tables can still yield one member that is no table itself; the
    // text frames below that member are then coloured in its place.
    if (selection->AreAllTables() && targets.size() == 1 && targets.front()->GetTableKind() == 0) {
        CDraw* only = targets.front();
        targets.clear();
        for (CTextRect* cell : ChildTextFrames(only))
            targets.push_back(cell);
    }
    // A target's frames: itself, or a table's cells.
    auto framesOf = [](CDraw* target) {
        if (CTextRect* frame = AsTextFrame(target))
            return std::vector<CTextRect*>{frame};
        return target->GetTableKind() != 0 ? ChildTextFrames(target) : std::vector<CTextRect*>{};
    };
    auto multi = std::make_unique<CMultiTask>(doc);
    TextSettings settings;
    if (code == kCodeHighlight) {
        TextSettings on;
        on.mask = CChangeStaticTextSettingsTask::kHighlight;
        on.highlight = TRUE;
        // Frames that already highlight get no task here. For two frames with only the first one
        // off, the step holds three tasks: one to switch it on, then two for the colour.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it)
            for (CTextRect* frame : framesOf(*it))
                if (frame->GetBlock() && !frame->GetBlock()->m_typingCharAttr.m_highlight)
                    multi->AddAndDo(new CChangeStaticTextSettingsTask(doc, frame, on));
        settings.mask = CChangeStaticTextSettingsTask::kHighlightColor;
        settings.highlightColor = color;
    } else {
        settings.mask = CChangeStaticTextSettingsTask::kColor;
        settings.color = color;
    }
    // The settings carry a single mask bit, so size, font and the other attributes of the
    // characters are not part of the change.
    for (CDraw* target : targets)
        for (CTextRect* frame : framesOf(target))
            multi->AddAndDo(new CChangeStaticTextSettingsTask(doc, frame, settings));
    return AddIfAnyTask(doc, std::move(multi));
}

// The message carries whole points; ApplyLineStyle itself also accepts fractions.
LRESULT CColorCommands::OnLineStyleChanged(WPARAM dash, LPARAM points)
{
    return ApplyLineStyle(int(dash), double(points));
}

LRESULT CColorCommands::ApplyLineStyle(int dash, double points)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    // Refused while a text block is being edited, and then the defaults stay as they are too.
    if (AppEditMode() == EditMode::TextBlock || !HasSelection(selection) || !doc)
        return 0;
    CWaitCursor wait;
    const int family = StyleFamily(false);
    // No outline means width 0 whatever the caller passed, which is also the width the colour
    // commands test for.
    if (dash == kDashNone)
        points = 0;
    // Defaults and current style are set alike, so new objects and the selection agree. The two
    // widths differ in rounding: 1.5 points is kept as 1 point, but the drawing width is computed
    // from the full 1.5 and becomes 53.
    for (CSettings* record : {&m_view.m_defaultStyles[family][0], &m_view.m_defaultStyles[family][1]}) {
        record->m_dashStyle = dash;
        record->m_lineWidthPt = int(points);
        record->m_lineWidth = LineWidthOfPoints(points);
    }
    const CSettings& given = m_view.m_defaultStyles[family][0];
    CTextDraw* edited = TypedGraphicText();
    if (edited && !edited->HasSelection()) {
        // Only what is typed next takes the outline: no undo step.
        edited->ApplySettings(given, kCodeDash, TRUE);
        edited->ApplySettings(given, kCodeLineWidth, TRUE);
        return 0;
    }
    // Dash and width are separate settings with a task each; joined here, they are undone in one
    // step.
    auto multi = std::make_unique<CMultiTask>(doc);
    if (auto* block = dynamic_cast<CTTBlock*>(edited)) {
        // The selected characters take the outline.
        multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, given, kCodeDash, 0));
        multi->AddAndDo(new CDynamicTextTaskChangeSettings(doc, block, given, kCodeLineWidth, 0));
    } else {
        multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeDash));
        multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeLineWidth));
    }
    return AddIfAnyTask(doc, std::move(multi)) ? 1 : 0;
}

// Converts to the drawing's width and drops the fraction: 1 point gives 35, 2 points give 71 and 3
// give 107.
int CColorCommands::LineWidthOfPoints(double points) { return int(points * kPointsToWidth); }

// Applies the fill style that already stands in the current record. Both message values are
// ignored, so the sender must have filled the record first. Characters selected in part of a
// graphic text are changed by a text task; when the selection covers the whole text, the object
// takes the style like any other shape.
LRESULT CColorCommands::OnFillStyleChanged(WPARAM, LPARAM)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!HasSelection(selection) || !doc)
        return 0;
    CWaitCursor wait;
    const CSettings& current = m_view.m_defaultStyles[StyleFamily(false)][1];
    CTextDraw* edited = TypedGraphicText();
    // Nothing is selected inside the text, so the style is set for the typing alone, and 0 tells
    // that no undo step was made.
    if (edited && !edited->HasSelection()) {
        edited->ApplySettings(current, kCodeFillStyle, TRUE);
        return 0;
    }
    // The stack marks the document modified with the task it runs.
    if (auto* block = dynamic_cast<CTTBlock*>(edited); block && !block->SelectionCoversAll())
        doc->m_taskStack.AddTask(new CDynamicTextTaskChangeSettings(doc, block, current, kCodeFillStyle, 0));
    else
        doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, current, kCodeFillStyle));
    return 1;
}
