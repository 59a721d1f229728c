#pragma once
// User services for tests that answer everything quietly: messages OK, no
// file chosen, no menus, bars or progress. A test derives from it and
// overrides only what it records or answers otherwise.
#include "document/CUserServices.h"
#include "platform/win/AfxMessageBox.h"

class QuietUserServices : public CUserServices {
public:
    int ShowMessage(UINT, UINT) override { return IDOK; }
    int ShowMessage(const CString&, UINT) override { return IDOK; }
    BOOL ChooseFile(FileRequest&) override { return FALSE; }
    void RememberFolder(FileKind, const CString&, BOOL) override {}
    void UpdateObjectMenu(BOOL, int, std::initializer_list<int>) override {}
    void ShowContextBar(ContextBar) override {}
    void SetColorSwatches(const CSettings&, COLORREF, COLORREF) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressPos(int) override {}
    int EditParagraphLabel(CIndent&) override { return 2; }
};
