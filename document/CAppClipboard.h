#pragma once
// CAppClipboard: what this program puts on the system clipboard and takes
// back. A copy of the selection travels as the archive bytes of its top-level
// objects (each with its offset from the selection's corner) under the
// private format "PavonelBP3", with the objects' text beside it for other
// programs; a selection of table cells travels as their rows, columns and
// texts. A paste of those bytes builds new objects, so a document may
// paste into itself or another document any number of times.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

#include <QByteArray>
#include <vector>

class CPage;
class CTavixDoc;

class CAppClipboard {
public:
    // The registered number of "PavonelBP3" and of "Csv".
    static UINT PrivateFormat();
    static UINT CsvFormat();

    // Copies the selection's top-level objects of the page; FALSE (the
    // clipboard untouched) when there is none.
    static BOOL CopySelection(CTavixDoc* pDoc, CPage* pPage);
    // 0 the system clipboard holds nothing of ours with objects; 1 copied
    // objects, whose outline (from (0, 0), page units) goes to *pPlaceRect;
    // 2 copied table cells.
    static int ClassifyContent(CRect* pPlaceRect);
    // Copied table cells (classification 2): their rows, columns and texts.
    struct CopiedCell {
        int row;
        int column;
        CString text;
    };
    // FALSE when the clipboard holds no readable cell copy of ours.
    static BOOL GetCopiedCells(std::vector<CopiedCell>* pCells);
    // Whether the clipboard holds this program's copy of text alone.
    static BOOL HasTextCopy();
    // Adds the copied objects to the page with the outline's corner at
    // topLeft (page units), as one task, and selects them. FALSE when the
    // clipboard holds no readable copy: nothing is changed.
    static BOOL PasteObjects(CTavixDoc* pDoc, CPage* pPage, CPoint topLeft);
};
