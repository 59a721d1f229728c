/*
 * Opens the style dialogs on the selected objects and turns their answers into undoable tasks. The
 * outline, fill and shadow dialogs work live through callbacks: one applies a change, another
 * takes the last task back, and a cancelled dialog has its standing task removed. The border and
 * fill dialog works on copies of the first object's settings instead and, once confirmed, collects
 * the differences in one CMultiTask. The outline and fill commands pass control to it when
 * ContainsText(1) holds and no selected object is a bubble.
 */
#include "view/commands/CObjectStyleCommands.h"

#include "document/CAppState.h"
#include "document/CTavixDoc.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWinApp.h"
#include "resources/CommandIds.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CExtrusionTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CColorCommands.h"
#include "view/commands/SelectionMembers.h"
#include "view/commands/SettingCodes.h"
#include "view/dialogs/CDlgCadre.h"
#include "view/dialogs/CDlgEclaircir.h"
#include "view/dialogs/CDlgOmbre.h"
#include "view/dialogs/CDlgStyleBorder.h"
#include "view/dialogs/CDlgStyleFilling.h"

#include <memory>

BEGIN_MESSAGE_MAP(CObjectStyleCommands, CViewCommands)
    ON_COMMAND(ID_OUTLINE_STYLE, OnOutlineStyle)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_STYLE, OnUpdateOutlineStyle)
    ON_COMMAND(ID_FILL_STYLE, OnFillStyle)
    ON_COMMAND(ID_SECOND_COLOR_STYLE, OnFillStyle)
    ON_UPDATE_COMMAND_UI(ID_FILL_STYLE, OnUpdateFillStyle)
    ON_UPDATE_COMMAND_UI(ID_SECOND_COLOR_STYLE, OnUpdateFillStyle)
    ON_COMMAND(ID_BORDER_AND_FILL, OnBorderAndFill)
    ON_UPDATE_COMMAND_UI(ID_BORDER_AND_FILL, OnUpdateAlways)
    ON_COMMAND(ID_SHADOW_EXTRUSION, OnShadowExtrusion)
    ON_UPDATE_COMMAND_UI(ID_SHADOW_EXTRUSION, OnUpdateShadowExtrusion)
    ON_COMMAND(ID_LIGHTEN_FILL, OnLightenFill)
    ON_UPDATE_COMMAND_UI(ID_LIGHTEN_FILL, OnUpdateAlways)
END_MESSAGE_MAP()

namespace {

// How many of the selected objects are speech bubbles, and how many objects there are.
int CountBubbles(CTmpGroup* selection, int& members)
{
    int bubbles = 0;
    // Reset here, so the count does not depend on what the caller's variable held.
    members = 0;
    for (CDraw* p : SelectionMembers(selection)) {
        ++members;
        bubbles += p->IsPhylactere() ? 1 : 0;
    }
    return bubbles;
}

} // namespace

// Can stay enabled without a selection, because the handlers of both commands it serves test the
// selection themselves and return when there is nothing to work on.
void CObjectStyleCommands::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CObjectStyleCommands::OnUpdateOutlineStyle(CCmdUI* pCmdUI)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    // The pointer tests stand first, so the calls on the selection are not reached when there is
    // none.
    pCmdUI->Enable(m_view.m_pCurrentPage && selection && selection->GetChildCount() > 0 &&
                   AnyMemberHasOutline(selection));
}

void CObjectStyleCommands::OnUpdateFillStyle(CCmdUI* pCmdUI)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    pCmdUI->Enable(m_view.m_pCurrentPage && selection && selection->GetChildCount() > 0 &&
                   selection->SupportsFill(0));
}

void CObjectStyleCommands::OnOutlineStyle()
{
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!selection || selection->GetChildCount() == 0 || !doc)
        return;
    // Three outcomes when text is found: no bubbles opens the border and fill dialog, bubbles
    // alone go on to the dialog below, and a mixture does nothing. With 3 objects of which 2 are
    // bubbles, the command ends here.
    if (selection->ContainsText(1)) {
        int members = 0;
        const int bubbles = CountBubbles(selection, members);
        if (bubbles == 0) {
            OnBorderAndFill();
            return;
        }
        if (bubbles != members)
            return;
    }
    // Chooses the text or the shape row of the style table; the dialog starts from that row's
    // working record.
    const bool text = selection->ContainsText(2) || selection->IsTTChar();
    const CSettings& current = m_view.m_defaultStyles[text ? 1 : 0][1];
    CDlgStyleBorder dialog(&m_view);
    dialog.SetLineStyle(current.m_dashStyle, current.m_lineWidthPt, current.m_lineColor);
    // The callbacks hold references to locals and a plain document pointer. That holds because the
    // dialog is modal and ends before this method does.
    auto& colors = m_view.Commands<CColorCommands>();
    dialog.m_apply = [&colors](int dash, int points) { return colors.ApplyLineStyle(dash, points); };
    dialog.m_takeBack = [doc] { doc->m_taskStack.UndoAndDiscardLast(); };
    dialog.m_applyColor = [this](int group, COLORREF color) { m_view.ApplySettingChange(group, LPARAM(color)); };
    // Cancelled after a live change: the change goes, with nothing left to redo.
    if (dialog.DoModal() != IDOK && dialog.m_bTaskApplied)
        doc->m_taskStack.UndoAndDiscardLast();
}

void CObjectStyleCommands::OnFillStyle()
{
    CTmpGroup* selection = m_view.CurrentSelection();
    if (!selection || selection->GetChildCount() == 0)
        return;
    // A selection that passes this test does not reach the fill dialog: without bubbles the border
    // and fill dialog takes over, and with at least one bubble nothing opens.
    if (selection->ContainsText(1)) {
        int members = 0;
        if (CountBubbles(selection, members) == 0)
            OnBorderAndFill();
        return;
    }
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc)
        return;
    const int family = selection->ContainsText(2) || selection->IsTTChar() ? 1 : 0;
    // A reference and not a copy: the dialog receives this record's address, and what the record
    // holds after DoModal becomes the new default below.
    CSettings& current = m_view.m_defaultStyles[family][1];
    CDlgStyleFilling dialog(&m_view);
    dialog.SetStyleRecord(&current);
    auto& colors = m_view.Commands<CColorCommands>();
    dialog.m_apply = [&colors](UINT id) { return colors.OnFillStyleChanged(id, 0); };
    dialog.m_takeBack = [doc] { doc->m_taskStack.UndoAndDiscardLast(); };
    dialog.m_applyColor = [this](int group, COLORREF color) { m_view.ApplySettingChange(group, LPARAM(color)); };
    // A cancelled dialog leaves before the profile and the defaults are touched. The undo depends
    // on m_bTaskApplied, since without a live change it would remove an earlier, unrelated task.
    if (dialog.DoModal() != IDOK) {
        if (dialog.m_bTaskApplied)
            doc->m_taskStack.UndoAndDiscardLast();
        return;
    }
    // The shape pair's fill becomes the profile's default, a texture excepted.
    if (family == 0 && current.m_fillKind != kFillTexture) {
        if (CWinApp* app = AfxGetApp()) {
            app->WriteProfileInt("Defaults", "FillingMode", current.m_fillKind);
            app->WriteProfileInt("Defaults", "FillingId", current.m_fillStyle);
        }
    }
    // The confirmed fill becomes the default of the same family, text or shape. Textures are
    // included here, though the profile leaves them out; the colours are not part of this copy.
    CSettings& defaults = m_view.m_defaultStyles[family][0];
    defaults.m_fillStyle = current.m_fillStyle;
    defaults.m_fillKind = current.m_fillKind;
    defaults.m_fillOpacity = current.m_fillOpacity;
    defaults.m_secondOpacity = current.m_secondOpacity;
    defaults.m_rop = current.m_rop;
    defaults.m_fillParam = current.m_fillParam;
}

void CObjectStyleCommands::OnUpdateShadowExtrusion(CCmdUI* pCmdUI)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    // The dialog edits the parameters of one object, so two selected objects disable the command
    // as surely as none.
    pCmdUI->Enable(m_view.m_pCurrentPage && AppEditMode() == EditMode::Selection && selection &&
                   selection->GetChildCount() == 1);
}

void CObjectStyleCommands::OnShadowExtrusion()
{
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    const std::vector<CDraw*> members = SelectionMembers(selection);
    // Tested here too, because front() below needs a vector that is not empty.
    if (members.size() != 1 || !doc)
        return;
    CDraw* object = members.front();
    CExtrusionParams params(0.0, 0.0, 1.0, 4, 0);
    const BOOL hasShadow = object->GetExtrusionParams(&params);
    // Without a shadow the dialog starts from the neutral values again, whatever the call left in
    // params.
    if (!hasShadow)
        params = CExtrusionParams(0.0, 0.0, 1.0, 4, 0);
    // Text that is not in a text frame takes its shadow colour from the text row; a text frame
    // uses the shape row.
    const bool graphicText = object->GetTextKind() != 0 && !object->IsTextRect();
    // The first match wins, so a bubble gives 3 even if it is also a text frame. A text frame with
    // text gives 1 only while no text is being edited; otherwise it falls through to 0.
    const int textKind = object->IsPhylactere()                                                   ? 3
                         : object->IsParchemin()                                                  ? 7
                         : object->IsTextRect() && object->GetTextKind() != 0 && !m_view.GetEditedText() ? 1
                                                                                                  : 0;
    CDlgOmbre dialog(&m_view);
    dialog.SetObjectInfo(params, hasShadow, textKind, m_view.m_defaultStyles[graphicText ? 1 : 0][1].m_shadowColor,
                         object->IsPicture());
    // The object is captured by pointer, so a change goes to the object the dialog was opened on,
    // without asking the selection again.
    dialog.m_apply = [doc, object](const CExtrusionParams& p) {
        doc->m_taskStack.AddTask(new CExtrusionTask(doc, object, p));
        return TRUE;
    };
    dialog.m_takeBack = [doc] { doc->m_taskStack.UndoAndDiscardLast(); };
    dialog.m_applyColor = [this](int group, COLORREF color) { m_view.ApplySettingChange(group, LPARAM(color)); };
    // Cancelled after a live change: the change goes, with nothing left to redo.
    if (dialog.DoModal() != IDOK && dialog.m_bTaskApplied)
        doc->m_taskStack.UndoAndDiscardLast();
}

void CObjectStyleCommands::OnBorderAndFill()
{
    CTmpGroup* selection = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    const std::vector<CDraw*> members = SelectionMembers(selection);
    if (members.empty() || !doc)
        return;
    CDraw* first = members.front();
    CSettings old;
    // The first object's settings fill the dialog and are the yardstick for each comparison below:
    // a value equal to them produces no task.
    first->GetSettings(&old);
    const BOOL plainFrame = first->IsTextRect() && !first->IsCell();
    CDlgCadre dialog(&m_view);
    dialog.SetFrameSettings(old, plainFrame);
    if (dialog.DoModal() != IDOK)
        return;
    // Owned here until the end of the method, so an early exit would free the tasks gathered so
    // far. AddAndDo carries out each part as it is added.
    auto multi = std::make_unique<CMultiTask>(doc);
    if (dialog.m_nBorder == 1) {
        // Starts as a copy of old, so whatever the dialog leaves alone compares as equal.
        CSettings given = old;
        dialog.GetBorderSettings(given);
        if (given.m_dashStyle != old.m_dashStyle || given.m_lineWidth != old.m_lineWidth ||
            given.m_lineColor != old.m_lineColor)
            multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeOutline));
    } else if (old.m_lineWidth != 0) {
        // Reached when the border is switched off and there was one. Both width fields go to 0
        // together, so the width and its value in points stay in agreement.
        CSettings given = old;
        given.m_lineWidth = given.m_lineWidthPt = 0;
        multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeOutline));
    }
    if (dialog.m_nFill != 0) {
        // The fill is split into separate tasks by setting code. If the colour alone differs,
        // kCodeFill is the one task added, and the kind and style of the fill are left alone.
        CSettings given = old;
        dialog.GetFillSettings(given);
        if (given.m_fillKind != old.m_fillKind || given.m_fillStyle != old.m_fillStyle)
            multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeFillStyle));
        if (given.m_fillColor != old.m_fillColor)
            multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeFill));
        // The second colour is left out when the first object is a plain text frame, meaning a
        // text frame that is not a cell.
        if (!plainFrame && given.m_secondColor != old.m_secondColor)
            multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeSecond));
    } else if (old.m_fillKind != 0) {
        // Fill kind 0 stands for no fill. An object already without one adds no task.
        CSettings given = old;
        given.m_fillKind = 0;
        multi->AddAndDo(new CChangeSettingsTask(doc, given, kCodeFillStyle));
    }
    // The move hands the ownership over. The multi-task is empty here if the dialog was confirmed
    // without a difference.
    AddIfAnyTask(doc, std::move(multi));
}

void CObjectStyleCommands::OnLightenFill()
{
    CDraw* single = m_view.GetSingleSelection();
    if (!single)
        return;
    const CSettings& current = m_view.m_defaultStyles[single->GetTextKind() != 0 ? 1 : 0][1];
    // Shared by the dialog's live callback and the final OK, so the confirmed colour is applied
    // even if the dialog never called back. The context bars are refreshed after each change.
    auto apply = [this](COLORREF color) {
        m_view.ApplySettingChange(kCodeFill, LPARAM(color));
        m_view.UpdateContextBars();
    };
    CDlgEclaircir dialog(&m_view);
    dialog.SetColor(current.m_fillColor);
    dialog.m_onApply = apply;
    if (dialog.DoModal() == IDOK)
        apply(dialog.GetColor());
}
