// Applying a style of the libraries to the selection.
#include "view/commands/CTextCommands.h"

#include "app/CTavixApp.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "text/CTextRect.h"
#include "text/dialogs/CDlgTextStylesApply.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/SelectionMembers.h"
#include "view/input/MouseStates.h"

int CTextCommands::StyleLibraryForSelection()
{
    CTmpGroup* group = m_view.CurrentSelection();
    if (!group || m_view.NothingSelected())
        return -1;
    const std::vector<CDraw*> members = SelectionMembers(group);
    if (group->ContainsText(2))
        return 0;
    if (members.size() == 1 && AsTextFrame(members.front()) && m_view.HasMouseState() &&
        m_view.GetMouseState() == CTavixView::kMouseEditingText)
        return 2;
    if (group->ContainsText(1))
        return 1;
    if (group->AreAllTables())
        return 3;
    return -1;
}

BOOL CTextCommands::ApplyStyle(int nIndex, int nKind)
{
    CTavixApp* app = GetTavixApp();
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* group = m_view.CurrentSelection();
    if (!app || !doc || !group || (nKind != 1 && nKind != 2))
        return FALSE;
    const auto& library = app->m_textStyles[size_t(nKind)];
    if (nIndex < 0 || size_t(nIndex) >= library.size())
        return FALSE;
    const CTextStyle& style = *library[size_t(nIndex)];

    // The character looks the style sets; fields not set stay as they are.
    using M = CChangeStaticTextSettingsTask;
    TextSettings settings;
    if (!style.m_font.m_strFace.IsEmpty() && style.m_font.m_strFace != "0") {
        settings.font = style.m_font;
        settings.mask |= M::kFace;
    }
    if (style.m_nSize > 0) {
        settings.size = style.m_nSize;
        settings.mask |= M::kSize;
    }
    const auto flag = [&settings](int value, BOOL& field, int bit) {
        if (value >= 0) {
            field = value != 0;
            settings.mask |= bit;
        }
    };
    flag(style.m_nBold, settings.bold, M::kBold);
    flag(style.m_nItalic, settings.italic, M::kItalic);
    flag(style.m_nUnderline, settings.underline, M::kUnderline);
    flag(style.m_nHighlight, settings.highlight, M::kHighlight);
    if (style.m_textColor != kStyleNoColor) {
        settings.color = style.m_textColor;
        settings.mask |= M::kColor;
    }
    if (style.m_highlightColor != kStyleNoColor) {
        settings.highlightColor = style.m_highlightColor;
        settings.mask |= M::kHighlightColor;
    }
    if (settings.mask == 0)
        return FALSE;

    auto multi = std::make_unique<CMultiTask>(doc);
    for (CDraw* object : SelectionMembers(group))
        if (CTextRect* frame = AsTextFrame(object))
            multi->AddAndDo(new CChangeStaticTextSettingsTask(doc, frame, settings));
    if (!AddIfAnyTask(doc, std::move(multi)))
        return FALSE;
    m_view.Invalidate(TRUE);
    return TRUE;
}

void CTextCommands::OnApplyStyle()
{
    const int kind = StyleLibraryForSelection();
    if (kind < 0)
        return;
    CDlgTextStylesApply dialog(&m_view);
    dialog.m_nKind = kind;
    if (dialog.DoModal() != IDOK && dialog.IsApplied()) {
        if (CTavixDoc* doc = m_view.GetTavixDocument())
            doc->m_taskStack.Undo();
        m_view.Invalidate(TRUE);
    }
}

void CTextCommands::OnUpdateApplyStyle(CCmdUI* pCmdUI) { pCmdUI->Enable(StyleLibraryForSelection() >= 0); }
