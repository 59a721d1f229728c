#pragma once
// CTableauTaskPaste: delimited text pasted into a table from the selected
// cell: one line a row from the cell's column down, one field a cell in
// row order. Undo gives every cell written its old text back, the last
// written first.
#include "platform/afx/CString.h"
#include "undo/CTaskTmpGroup.h"

#include <vector>

class CTableau;

class CTableauTaskPaste : public CTaskTmpGroup {
public:
    CTableauTaskPaste(CTavixDoc* pDoc, const CString& text);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    // The field separator: the first character of the profile's
    // "Defaults"/"ListSeparator" when it is one to three characters long,
    // else ';'.
    static char Separator();
    // The lines of a delimited text, each a list of fields. Lines end at CR
    // LF, LF or CR outside quotes; a last line without an end counts. A
    // field opening with a quote runs to the closing quote ("" for one
    // quote), line ends included; a quote never closed ends at its line's
    // end.
    static std::vector<std::vector<CString>> Split(const CString& text, char separator);

private:
    void Run(CTavixDoc* pDoc, bool bUndo);

    struct OldText {
        int row;
        int column;
        CString text;
    };
    CString m_strText;
    std::vector<OldText> m_replaced;
    int m_nRow = -1;
    int m_nColumn = -1;
};
