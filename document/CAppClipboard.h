#pragma once
// CAppClipboard: what the program copied, kept here rather than on the
// system clipboard. A copy announces its formats at once and renders each
// one only when somebody asks for it (RenderFormat): a metafile, a PNG and a
// BMP picture, the private format "PavonelBP3" (product name, version, group
// flag, then the object as an archive record) and, for text, plain text.
// While the program still owns the clipboard its own paste takes the object
// or text straight from here. One object lives with the application
// (AppClipboard()).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

#include <QByteArray>
#include <vector>

class CCell;
class CDraw;
class CPage;
class CParAttr;
class CTavixDoc;

class CAppClipboard {
public:
    CAppClipboard() = default;
    ~CAppClipboard();
    CAppClipboard(const CAppClipboard&) = delete;
    CAppClipboard& operator=(const CAppClipboard&) = delete;

    // The registered numbers of "PavonelBP3", "Csv" and "Rich Text Format".
    static UINT PrivateFormat();
    static UINT CsvFormat();
    static UINT RtfFormat();

    // Takes the object (kind 1: a group made of a multiple selection, which
    // a paste takes apart again) with its origin in the page and announces
    // its formats; a null object changes nothing.
    void ClaimObject(CDraw* pObject, int x, int y, int kind);
    // Takes a text copy (the story's codes, CR paragraph ends) with its text
    // objects and paragraph records, and announces text only; other
    // programs get its characters, tabs and line ends.
    void ClaimText(const CString& text, std::vector<CDraw*> textObjects = {},
                   std::vector<CParAttr*> parAttrs = {});
    // Deletes what is held; the system clipboard is not touched.
    void Clear();

    // While the program owns the clipboard: the object and its origin; the
    // outputs are left as they are otherwise.
    void GetCopiedObject(CDraw** ppObject, CPoint* pOrigin) const;
    // 0 nothing of ours; 1 an object, whose rectangle goes to *pRect; 2
    // table cells.
    int GetCopiedObjectRect(CRect* pRect) const;
    BOOL HasCopiedTextObjects() const;
    // Clones of the copied text objects, owned by the caller.
    void CloneTextObjects(std::vector<CDraw*>& out) const;
    // Copies of the paragraph records copied with the text, owned by the
    // caller.
    void CopyParAttrs(std::vector<CParAttr*>& out) const;
    // The text to paste, each line end one CR: ours while the program owns
    // the clipboard, else the system's; FALSE when there is none.
    BOOL GetClipboardText(CString* pText) const;
    int GetKind() const { return m_nKind; }
    // Whether nothing a paste takes is on the clipboard.
    static BOOL IsPasteUnavailable();

    // The formats a claim of the object offers, in their order.
    std::vector<UINT> OfferedFormats() const;
    // One format's bytes from what is held; empty when it has nothing for it.
    QByteArray RenderFormat(UINT format) const;
    // The object's text as CF_TEXT carries it: CR LF ends, zero-terminated.
    static QByteArray ObjectText(CDraw* pObject);
    // Each CR and each LF as the pair CR LF.
    static QByteArray ConvertLineEnds(const QByteArray& text);
    // The private format's bytes for an object and group flag.
    static QByteArray StorePrivate(CDraw* pObject, int kind);
    // The object of private bytes (owned by the caller) and its group flag;
    // null for damaged data, a foreign version or no object. Archive
    // errors propagate as CArchiveException.
    static CDraw* LoadPrivate(CTavixDoc* pDoc, const QByteArray& bytes, int* pKind);

    // The copied cells (a cell, or a group of cells) as their rows, columns,
    // texts and the copies themselves (the clipboard's, not owned); FALSE
    // when the clipboard holds no cell copy of ours.
    struct CopiedCell {
        int row;
        int column;
        CString text;
        CCell* frame;
    };
    BOOL GetCopiedCells(std::vector<CopiedCell>* pCells) const;

private:
    void Announce(const std::vector<UINT>& formats);

    CDraw* m_pObject = nullptr;
    int m_nKind = 0;
    CPoint m_ptOrigin;
    CString m_text;
    bool m_hasText = false;
    std::vector<CDraw*> m_textObjects;
    std::vector<CParAttr*> m_parAttrs;
};

// The application's clipboard object (the one the application installs,
// else one of the process's own).
CAppClipboard& AppClipboard();
void InstallAppClipboard(CAppClipboard* pClipboard);
