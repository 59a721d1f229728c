#pragma once
// CTTCell: the one-line label of a node of a tree diagram or a list. It
// holds no line break, tab or other control character, and shows its
// corner handles only while the diagram that owns it is selected.
#include "graphictext/CTTBlock.h"

class CTTCell : public CTTBlock {
    DECLARE_SERIAL(CTTCell)

public:
    CTTCell() = default;

    int GetRequiredFormatLevel() override { return 9; }
    // 1 (corner handles) without a parent or with a selected one, else 0.
    int GetHandleMask() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // No frame bar of its own.
    void UpdateUI(BOOL) override {}
    // Codes below 32 (Enter, Tab and the others) are not typed; Backspace
    // still deletes.
    void TypeCharacter(BYTE ch, UINT nRepCnt) override;
    void InsertControlChar(BYTE) override {}
    void TypeCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline) override;
    // The text without its control characters, taken literally.
    void SetText(const CString& text, BOOL bLiteral = FALSE) override;
};
