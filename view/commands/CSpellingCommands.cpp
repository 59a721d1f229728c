#include "view/commands/CSpellingCommands.h"

#include "app/SpellEngineError.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/text/SpellEngine.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWinApp.h"
#include "platform/win/ShellFolders.h"
#include "resources/CommandIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/spelling/CDlgSpellChecking.h"
#include "text/spelling/CDlgSpellingOptions.h"
#include "view/CTavixView.h"

BEGIN_MESSAGE_MAP(CSpellingCommands, CViewCommands)
    ON_COMMAND(ID_SPELL_CHECK, OnSpellCheck)
    ON_COMMAND(ID_USER_DICTIONARIES, OnUserDictionaries)
    ON_COMMAND(ID_SPELLING_OPTIONS, OnSpellingOptions)
    ON_UPDATE_COMMAND_UI(ID_SPELL_CHECK, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_USER_DICTIONARIES, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_SPELLING_OPTIONS, OnUpdateAlways)
END_MESSAGE_MAP()

void CSpellingCommands::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

int CSpellingCommands::InitSpellEngine()
{
    CWinApp* app = AfxGetApp();
    const int16_t r = SSCE_SetRegTreeName(CString("Software/Tavix/") + (app ? app->m_pszAppName : "") + "/SSCE");
    if (r < 0) {
        ShowSpellEngineError(r);
        return 1;
    }
    if (!app)
        return 0;
    CString data;
    SHGetSpecialFolderPath(data, CSIDL_COMMON_APPDATA, FALSE);
    const CString main = app->GetProfileString("SSCE", "MainLexPath", data);
    const CString user = app->GetProfileString("SSCE", "UserLexPath", data + "/UserDics");
    const CString files = app->GetProfileString("SSCE", "UserLexFiles", "userdic.tlx");
    app->WriteProfileString("SSCE", "MainLexPath", main);
    app->WriteProfileString("SSCE", "UserLexPath", user);
    app->WriteProfileString("SSCE", "UserLexFiles", files);
    return 0;
}

int CSpellingCommands::ApplyCorrections(const std::vector<CSpellingCorrection>& corrections)
{
    int applied = 0;
    for (const CSpellingCorrection& c : corrections) {
        if (!c.story)
            continue;
        CTextPos pos = c.start + unsigned(c.offset);
        applied += c.story->ReplaceText(c.oldWord, c.newWord, pos) ? 1 : 0;
    }
    return applied;
}

void CSpellingCommands::OnSpellCheck()
{
    if (InitSpellEngine())
        return;
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc)
        return;
    std::vector<CSpellingToCheck> items;
    CTmpGroup* selection = m_view.CurrentSelection();
    CDraw* single = m_view.GetSingleSelection();
    auto* frame = dynamic_cast<CTextRect*>(single);
    if (frame && frame->GetBlock()) {
        CNewBlock& story = *frame->GetBlock();
        const bool selected = story.IsSelectionActive() && story.m_selectionAnchor != story.m_selectionEnd;
        if (selected)
            frame->GetWordsInRange(story.m_selectionAnchor, story.m_selectionEnd, items);
        else if (story.m_paragraphCount)
            frame->GetWordsInRange(story.MakeTextPos(0),
                                   story.MakeTextPos(unsigned(story.GetText().GetLength() - 1)), items);
    } else if (selection && selection->GetChildCount() > 0 && m_view.GetCurrentPage()) {
        m_view.GetCurrentPage()->CollectTextWords(items, TRUE);
    } else {
        for (int i = 0; i < doc->GetPageCount(); ++i)
            if (CPage* page = doc->GetPage(i))
                page->CollectTextWords(items, FALSE);
    }
    std::vector<CSpellingCorrection> corrections;
    {
        CDlgSpellChecking dialog(&m_view);
        if (dialog.StartCheck(items, corrections) && dialog.DoModal() == IDCANCEL)
            return;
    }
    if (ApplyCorrections(corrections) > 0)
        doc->SetModifiedFlag(TRUE);
    m_view.InvalidateWindow();
}

void CSpellingCommands::OnUserDictionaries()
{
    if (InitSpellEngine())
        return;
    CDlgSpellChecking dialog(&m_view);
    dialog.LoadUserLexicons();
    dialog.ManageLexicons();
    dialog.CloseEngineObjects();
}

void CSpellingCommands::OnSpellingOptions()
{
    if (InitSpellEngine())
        return;
    CDlgSpellingOptions dialog(&m_view);
    dialog.LoadOptions();
    dialog.DoModal();
}
