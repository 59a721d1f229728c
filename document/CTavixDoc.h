#pragma once
// CTavixDoc: the program's document: the ordered pages (owned), the current
// and the master page, the link to a mail-merge data source, the recent
// colours, the drawing tool and the format of the next save.
#include "document/CDocumentWithUndo.h"
#include "document/PageSetup.h"
#include "drawing/EditMode.h"
#include "platform/afx/CList.h"

#include <map>

class CArchive;
class CCmdUI;
class CDraw;
class CFile;
class CFileException;
class CPrintInfo;
class CMergeDataSource;
class CPage;
struct PaperChoice;

// The suffix of a master page's name.
constexpr const char* kMasterMark = "@MASTER";

struct MergeOptions;
class CTavixDoc : public CDocumentWithUndo {
    DECLARE_DYNAMIC(CTavixDoc)

public:
    static constexpr int kRecentColors = 8;

    CTavixDoc() = default;
    ~CTavixDoc() override; // deletes the pages and the data source

    // The document that an archive reads or writes, or null.
    static CTavixDoc* FromArchive(const CArchive& ar);

    // --- Archive -----------------------------------------------------------
    // Writes (storing) or reads the document part of a document or template
    // file: header, preview picture, values, merge link with its record
    // selection, recent colours and pages. A refused header shows its
    // message and leaves m_nSaveFormat at 0; damage raises the archive's
    // exceptions.
    void Serialize(CArchive& ar) override;
    // Reopens the data source of the merge link read from a file; FALSE
    // when it cannot be opened.
    virtual BOOL ReopenMergeSource();

    // --- Page list: indices 0-based, numbers 1-based ---------------------
    // Null when n is outside the list.
    CPage* GetPage(int n) const;
    int GetPageCount() const { return int(m_pages.GetCount()); }
    // -1 when the page is not in the list.
    int GetPageNumber(const CPage* pPage) const;
    int GetCurrentPageIndex() const { return m_nCurrentPage - 1; }
    // Makes the page current (m_nCurrentPage is the caller's); bUpdate
    // updates every view when the page changed.
    void SetCurrentPage(CPage* pPage, int bUpdate);
    // Makes page n current and refreshes its merge fields.
    void GoToPage(int n);
    // Inserts pPage (null: a new page) at the head (-1), at the tail (-2 or
    // the page count) or after page index; an index past the end throws
    // CInvalidArgException. Returns the page, now owned by the document.
    CPage* InsertPage(int index, CPage* pPage);
    // A page format for the current page, or (bAllPages) every page; the
    // document is then modified.
    void ApplyPageFormat(const PageSetup& setup, int flags, BOOL bAllPages);
    // Unlinks page n and hands it to the caller; null when it is the only
    // page.
    CPage* RemovePage(int n);
    // Unlinks the last count pages (owned by the caller).
    void RemoveLastPages(int count);
    // Pages up to the last one that holds an object; 0 when all are empty.
    int GetUsedPageCount() const;
    // The name of page n (the last page past the end).
    const char* GetPageName(int n) const;
    // Names page n (the last page past the end). A name with "@MASTER"
    // makes the page the master page; a previous master page is renamed
    // with the text before the mark.
    void SetPageName(int n, const char* name);
    // Page numbers as the printed document counts them.
    int GetPrintedPageNumber(const CPage* pPage) const;
    int GetPrintedPageCount() const;
    // Prints the print information's current page on the printer's sheet:
    // fitted to the paper, or at the printer's calibrated true size, aligned
    // or in tiles (CTavixDoc_PrintSheet.cpp). FALSE when it was not printed.
    BOOL PrintPageOnSheet(CDC* pDC, CPrintInfo* pInfo);
    // The booklet side of the current page number: two printed pages side by
    // side, fitted to the landscape sheet.
    BOOL PrintBookletSide(CDC* pDC, CPrintInfo* pInfo);
    // The object named text, exactly, else by prefix; null when none is.
    CDraw* FindObjectByText(const CString& text) const;

    // --- Selection on the current page, for the view ---------------------
    // A click passed to the page's SelectAt: 0 nothing hit, 1 another
    // object, 2 the one selected before. The previous and the new selection
    // are told (UpdateUI) so that the frame's bars follow.
    int SelectObjectAt(int x, int y, double zoom, int xOrigin, int yOrigin, int mode,
                       BOOL bTextByRect);
    // Makes the object the page's single selection: 2 when it already was,
    // else 1.
    int SelectObject(CDraw* pObject);
    // Puts pNew in pOld's place in its parent (offset and stacking place),
    // with clones of pNew where pOld had clones, pOld's internal name and
    // text-wrap settings; pOld is deleted. No undo: the merge that uses it
    // restores its pages itself.
    void ReplaceObject(CDraw* pOld, CDraw* pNew);

    // --- Editing modes (CTavixDoc_Mode.cpp) ----------------------------------
    // The mode commands: code 1 when a task goes back to the mode it was
    // made in, 0 when the caller has closed in-place and text editing, any
    // other a full switch. Each ends the view's edits, switches the
    // selection's handles and the mode's bar and makes its mode the
    // application's mode and bar kind; all answer TRUE.
    BOOL OnModeSelection(UINT nCode);
    BOOL OnModeGraphicText(UINT nCode);
    BOOL OnModeTextBlock(UINT nCode);
    BOOL OnModeDrawing(UINT nCode);
    BOOL OnModeReshape(UINT nCode);
    // Puts a reshapeable figure in the object's place as an undo step (a
    // figure without children: a copy of it) and selects it. Asks first
    // whether to delete the object's clones (their removal is a step of
    // its own) and before a text becomes a figure; FALSE when refused or
    // when the object yields no figure.
    BOOL ConvertToFigure(CDraw* pObject);
    // Enters the zoom mode; the bar kind keeps the mode it was entered from.
    BOOL EnterZoomMode(UINT nUnused);
    // The drawing bar's tool commands: the view's edits ended, then the
    // tool (m_nTool) is the command's.
    void OnDrawTool(UINT nID);
    afx_msg void OnModeSelectionCommand() { OnModeSelection(51191); }
    afx_msg void OnModeGraphicTextCommand() { OnModeGraphicText(51192); }
    afx_msg void OnModeTextBlockCommand() { OnModeTextBlock(32828); }
    afx_msg void OnModeDrawingCommand() { OnModeDrawing(51194); }
    // Check marks of the mode commands (the recorded bar kind, so the mode
    // left for zooming keeps its mark) and of the tools; the updates of the
    // polygon, rounded rectangle and star also enable the option boxes of
    // the bar that asks (CCmdUI::m_pOther) for the tool chosen.
    afx_msg void OnUpdateModeCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDrawTool(CCmdUI* pCmdUI);

    // --- View and Page commands (CTavixDoc_PageCmds.cpp) --------------------
    // The skeleton of dragged objects on or off.
    afx_msg void OnViewSkeleton();
    afx_msg void OnUpdateViewSkeleton(CCmdUI* pCmdUI);
    // The pictures switch belongs to the view; its mark is the document's.
    afx_msg void OnUpdateViewPictures(CCmdUI* pCmdUI);
    // The faces every page's objects use, in a list for the user.
    afx_msg void OnFontsUsed();
    afx_msg void OnLinkedPictures();
    // A bar's combo box dropped down: its prompt in the status bar.
    afx_msg void OnDropDownPrompt(UINT nID);
    // The pages after the current one removed as one undo step; disabled
    // on the last page.
    afx_msg void OnDeleteFollowingPages();
    afx_msg void OnUpdateDeleteFollowingPages(CCmdUI* pCmdUI);
    // The current page made the master page, or the master page made an
    // ordinary one; the item says which.
    afx_msg void OnMasterPage();
    afx_msg void OnUpdateMasterPage(CCmdUI* pCmdUI);
    // The current page on another paper (CTavixDoc_Paper.cpp): a catalogue
    // product, whose back goes on the next page (added after the last one),
    // or a custom sheet with its grid; one undo step.
    afx_msg void OnChangePaper();
    afx_msg void OnUpdateChangePaper(CCmdUI* pCmdUI);
    void ChangePaper(PaperChoice& choice);

    // --- Merge link -------------------------------------------------------
    CString GetDataSourcePath() const { return m_strMergePath; }
    CString GetDataSourceTable() const { return m_strMergeTable; }
    CString GetDataSourceConnect() const { return m_strMergeConnect; }
    BOOL HasMergeLink() const { return !m_strMergePath.IsEmpty(); }
    CMergeDataSource* GetMergeSource() const { return m_pMergeSource; }
    // Makes record n of the data source current and shows it; nothing
    // without a source.
    void GoToRecord(int n);
    // The link's name for the user: a text source's folder and file name.
    CString GetMergeDisplayName() const;
    // Attaches the source of a link (the strings become the link's): 1 when
    // attached, -1 when not; a missing data file (51580) empties the
    // strings and leaves the link as it was.
    int OpenMergeSource(CString& connect, CString& path, CString& table);
    // The current page's merge fields and the merge bar's record display.
    void ShowRecordPosition();
    // The source back in the display mode it had: values on that record, or
    // the markers; then the record display.
    void RestoreRecordDisplay(int mode, int record);
    // Puts a link back (an import or its undo): an empty path detaches the
    // source, another link opens its own. False, the link as it was, when
    // that source does not open.
    bool RestoreMergeLink(const CString& path, const CString& table, const CString& connect, int fields);

    // The mail-merge menu and bar (CTavixDoc_Merge.cpp).
    afx_msg void OnSelectDataSource();
    afx_msg void OnToggleValues();
    afx_msg void OnUpdateToggleValues(CCmdUI* pCmdUI);
    afx_msg void OnFirstRecord();
    afx_msg void OnPrevRecord();
    afx_msg void OnNextRecord();
    afx_msg void OnLastRecord();
    afx_msg void OnUpdateFirstRecord(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextRecord(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRecordBox(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMerge(CCmdUI* pCmdUI);
    afx_msg void OnSearchRecord();
    afx_msg void OnUpdateSearchRecord(CCmdUI* pCmdUI);
    afx_msg void OnFilterSort();
    afx_msg void OnUpdateFilterSort(CCmdUI* pCmdUI);
    // Merges every selected record into a new document (CTavixDoc_MergeNew.cpp).
    afx_msg void OnMergeToNewDocument();
    // Prints every selected record through the active view, then shows the
    // record (or the markers) shown before.
    afx_msg void OnMergeToPrinter();
    // Fills pNew, a document of one page, with the merged sheets of every
    // page that holds objects (the master page last, as its master); its
    // first page goes when sheets were made. bRectoVerso: each record's
    // pages in turn.
    void MergeIntoDocument(CTavixDoc* pNew, const MergeOptions& options, BOOL bRectoVerso);
    // Forgets the link; the data source stays open.
    void ClearDataSource();
    // Forgets the link and closes the data source.
    void DetachMergeSource();
    // Keeps the count at 0 or above.
    void AdjustMergeFieldCount(int delta);
    // Whether the data file of a link exists: a text source's file is the
    // path followed by the table name written name#ext.
    static BOOL FindMergeDataFile(const CString& connect, const CString& path,
                                  const CString& table);

    // Builds the picture of a merge field from the file (a picture or a
    // metafile) in the frame's place, fitted, turned, coloured and repeated
    // as the frame's name asks; an empty path removes the frame, a file
    // that cannot be read leaves it.
    virtual void CreatePictureObject(const CString& path, CDraw* pFrame);

    // --- Recent colours, most recent first; 0 marks an empty slot -------
    int GetRecentColors(COLORREF* colors) const;
    void AddRecentColor(COLORREF color);

    // --- Modified flag and title's " *" ----------------------------------
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void UpdateTitleModifiedMark(BOOL bModified, BOOL bUseSetter);
    // The title without that mark: the name a print job or a PDF carries.
    CString GetTitleWithoutMark() const;
    void DeleteContents() override;

    // --- File commands (CTavixDoc_File.cpp) ---------------------------------
    // Reads go through CGzipMirrorFile (gzip or plain); a save writes gzip
    // when "CompressFile" is 1, else a plain archive through CMirrorFile.
    // Both replace the target only once the new file is complete.
    CFile* GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // With "BackupFile" 1 a ".qvs" keeps its old content in ".bak".
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    void RemoveObjectItems();
    BOOL SaveModified() override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    // Save As when the file is gone, was never saved or is read-only.
    BOOL DoFileSave() override;
    // Save As: TRUE when the document was saved.
    BOOL SaveAs();
    // The recovery file: the application-data folder, "qvs", the title
    // without its mark cut at the first of " #%;/" and then at its last
    // ".", a tag unique to this document in this running program, "." and
    // the extension.
    CString GetRecoveryFileName(LPCTSTR lpszExt);
    // Writes the document, in the current format, to its recovery file
    // without changing it (path, title, modified flag, undo history);
    // failures are reported. FALSE when it failed.
    BOOL SaveRecoveryFile(LPCTSTR lpszPathName);
    // The recovery file outlives the document's closing (the program ends
    // on a signal): the next start offers it.
    void KeepRecoveryFile() { m_bKeepRecoveryFile = TRUE; }

    // --- Saved objects and import (CTavixDoc_Object.cpp) ----------------
    // The object of a saved-object file, owned by the caller; null when the
    // file cannot be read (reported) or holds no object of this format.
    CDraw* LoadObjectFile(LPCTSTR lpszPathName);
    // Writes pObject to a saved-object file; failures are reported.
    BOOL SaveObjectFile(LPCTSTR lpszPathName, CDraw* pObject);
    // Appends the pages of a loaded document (they stay in pOther's list
    // too) and takes its merge link when this document has none, or in
    // place of this one's with bReplaceLink.
    void ImportDocument(CTavixDoc* pOther, BOOL bReplaceLink = FALSE);
    afx_msg void OnSaveObject();
    afx_msg void OnUpdateSaveObject(CCmdUI* pCmdUI);
    afx_msg void OnInsertObject();
    afx_msg void OnInsertDocument();
    // "E&xporter image...": the current page, its selection or a picture as
    // a picture file; ExportImage is the command on a given page.
    afx_msg void OnFileExportImage();
    void ExportImage(CPage& page);

    int m_nTool = 0;
    CPage* m_pCurrentPage = nullptr;  // one of m_pages
    CPage* m_pMasterPage = nullptr;   // one of m_pages, or null
    CPage* m_pPrintingPage = nullptr; // while printing
    CTypedPtrList<CObList, CPage*> m_pages{10}; // owned
    int m_nCurrentPage = 0; // 1-based number of m_pCurrentPage
    int m_nPageCount = 0;
    // Format of the next save: 1 current, 2 versions 5.00 and 5.01, 3 the
    // 3.x format; 0 after a refused load.
    int m_nSaveFormat = 1;
    BOOL m_bShowPictures = TRUE;
    BOOL m_bShowSkeleton = TRUE;
    CString m_strMergePath;    // empty: no merge link
    CString m_strMergeTable;   // a text source's file written name#ext
    CString m_strMergeConnect; // "Text;..." for a text source
    int m_nMergeFields = 0;
    CMergeDataSource* m_pMergeSource = nullptr; // owned
    COLORREF m_recentColors[kRecentColors] = {};
    int m_nSmallProductKind = -1;
    // Set by Save and Save As around their write: pages then remove their
    // empty texts as one undoable step. Other writers change nothing.
    BOOL m_bCleanUpOnSave = FALSE;
    int m_nObjectVersion = 0;     // format version of the object read last
    // While a save in an older format writes (m_nSaveFormat above 1), the
    // objects write their older records: archives pointing to this document
    // read the level here.
    BOOL m_bOldFormat = FALSE;
    // Format version of each page-object class in the archive being read
    // into this document (an archive gives a class's schema only once).
    std::map<const CRuntimeClass*, WORD> m_versionCache;
    int m_nNameReplacements = 0;  // counted by the objects' name replacement

protected:
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs() { SaveAs(); }

    DECLARE_MESSAGE_MAP()

private:
    BOOL PrintAtOrigin(CPage* pPage, CDC* pDC, CPrintInfo* pInfo, double zoom, CPoint origin, const CRect& area);
    void StoreHeader(CArchive& ar, int level);
    void StoreMergeLink(CArchive& ar);
    void StoreRecentColors(CArchive& ar);
    void StorePages(CArchive& ar, int level);
    void Load(CArchive& ar);
    void LoadMergeLink(CArchive& ar, int generation);
    void ApplyRecordSelection(const BYTE* bits, int byteCount);
    void LoadRecentColors(CArchive& ar);
    void LoadPages(CArchive& ar);
    CString m_strBackupPath; // the backup the save in progress keeps
    int m_nRecoveryId = 0;   // this document's number in recovery names
    BOOL m_bKeepRecoveryFile = FALSE;
};

// The drawing tool (m_nTool) a drawing bar command chooses; -1 for another id.
int DrawToolOfCommand(UINT nID);

// Sets the alignment targets of the view that shows the document's first
// page from that page's guides and label layout.
void UpdateViewFlagsFromFirstPage(CTavixDoc* pDoc);
