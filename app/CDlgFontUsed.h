#pragma once
// The fonts-used dialog (1548): the faces a document uses, sorted, and
// "R&assembler..." to copy their font files into a folder the user picks, so
// that the document can travel with its fonts. The list is the caller's.
// In designer mode each line also shows where the face is used and whether
// the product delivers it and the font box offers it.
#include "platform/win/CDialog.h"
#include "platform/win/CListBox.h"
#include "resources/DialogIds.h"

class CListUsedFonts;
class FontList;
struct CUsedFont;

class CDlgFontUsed : public CDialog {
public:
    static constexpr int IDC_FONTS = 514, IDC_COLLECT = 2514;

    explicit CDlgFontUsed(CWnd* pParent = nullptr) : CDialog(IDD_FONTS_USED, pParent) {}
    void SetFontList(const CListUsedFonts* pList) { m_pFontList = pList; }

    // Copies the font file of each face into folder (ending with "/"),
    // never over a file already there; a face without a file is skipped.
    // Answers how many files were copied.
    static int CopyFontFiles(const CListUsedFonts& fonts, const CString& folder);
    // The list's line for a face: bare, or in designer mode followed by " * " and its usage letters, then
    // " * NOT GOOD" (with a beep) for a face the product does not deliver and " * NOT FOUND" for one missing
    // from offered (the main frame's fonts; not checked without them).
    static CString ListLine(const CUsedFont& font, BOOL bDesigner, const FontList* offered);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCollect();

    CListBox m_listFonts;
    const CListUsedFonts* m_pFontList = nullptr;
    static inline CString m_strFolder; // the last folder chosen, where the next browse starts

    DECLARE_MESSAGE_MAP()
};
