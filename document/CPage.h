#pragma once
// CPage: one page of a document, the composite of complex type 1 that holds
// the page's objects (head of the list: front of the stacking order). Beyond
// its objects a page carries its paper format and margins, its label
// layout, guide lines and edit zones, its background picture with the
// catalogue paper it was made for, and the view state last used on it.
//
// The sheet lies in a work area 2.5 times its size, its top-left corner (the
// page origin) at 0.75 times its size; objects are placed in work-area
// coordinates. Its rectangle never follows its children.
#include "document/CPageGrid.h"
#include "document/PageSetup.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CList.h"

#include <unordered_set>
#include <vector>

struct CSpellingToCheck;
class CBackBmp;
class CDC;
class CPrintInfo;
class CMergeDataSource;
struct MergeOptions;
struct PosterLayout;
class CTableau;
class CTTBlock;
class CWnd;
class CGuideLine;
class CPrefEdZone;
class CPaperInfo;
class CTavixDoc;
class CPageViewLink;
struct struct_LEAD_Bitmap;

// The view's state last used on a page, handed back when the view returns.
struct PageViewState {
    int display[3] = {0, 1, 1}; // the view's third, second and first display values
    int scrollX = 5000;
    int scrollY = 5000;
    CPoint points[2];
    double zoom = 1.0;
};

// The text-colour entry of a metafile being converted into objects.
struct MetafileTextColor {
    int kind = 4;
    COLORREF color = 0;
};

class CPage : public CComplexDraw {
    DECLARE_SERIAL(CPage)

public:
    static constexpr int kNameSize = 50; // with the terminating zero

    CPage();
    ~CPage() override;

    // The page record of documents, templates and recovery files: objects
    // with their offsets, format, name, label grid, paper, guides, label
    // layout and edit zones. Reading repairs what older versions wrote.
    void Serialize(CArchive& ar) override;

    void RecalcBounds(int dx, int dy, int mode) override;
    CPage* GetPage() override;
    BOOL IsPage() override;
    BOOL HasSeveralChildren() override;
    BOOL UpdateFields() override;
    // The clones of the selected objects repaint after a change to them.
    void InvalidateClones() override { RefreshSelectionClones(); }
    // A new page with copies of every object, the format, guide lines, edit
    // zones and label layout; the caller owns it. The one-part view is not
    // copied (the copy shows the whole sheet).
    CDraw* Clone() override;
    // Drops the selection and returns the view to its idle state: the view
    // first ends text editing.
    void RefreshView();
    // Clones of the selection, moved so that the selection's corner comes to
    // a device point of the view, as one undo step.
    void CloneSelectionAt(int x, int y);
    // The view's entry to the intersection of two lines.
    static int IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT* pt);
    void RefreshSelectionClones();

    // The first view of the page's document (as the application finds it);
    // null when nothing shows it.
    CPageViewLink* GetView();

    // The spelling check's runs of every text frame on the page (bSelected:
    // of the selected frames only), whole texts, in stacking order.
    void CollectTextWords(std::vector<CSpellingToCheck>& items, BOOL bSelected);

    // --- Selection --------------------------------------------------------
    // The page's selection group; its parent is the page.
    CTmpGroup* GetSelectionGroup() { return &m_selectionGroup; }
    // Selects the object, alone or (bAdd) beside the current selection.
    void SelectObject(CDraw* pObject, BOOL bAdd);
    // Takes the object out of the selection, if it is there.
    void Unselect(CDraw* pObject);
    // A calendar's marks: the named object replaced by its copies over count
    // cells of the month grid (the label parts) from cell first (by rows, by
    // columns when vertical), kept cells then skipped cells in turn.
    virtual void PlaceCalendarObject(CDraw* pObject, int first, int count, int vertical, int skipped, int kept);
    // Puts the object at the front, at (x, y); the caller has added its
    // offset records. With bSelect it becomes the only selected object
    // (not marked, nothing repainted).
    void InsertObject(int x, int y, CDraw* pObject, BOOL bSelect);

    // --- Drawing (document units; the scroll point shows at device (0, 0)) --
    using CComplexDraw::Draw;
    // The objects from the back to the front, then the marks of the shape
    // being drawn. With pStop only what lies behind it is drawn.
    void Draw(CDC* pDC, double zoom, int xScroll, int yScroll, RECT clip, CDraw* pStop,
              UINT flags);
    // The sheet (or the one label shown, as a card) at (xSheet, ySheet);
    // surround, border, shadow and card outline only with bDecorate.
    void DrawPaper(CDC* pDC, double zoom, int xScroll, int yScroll, int xSheet, int ySheet,
                   RECT clip, int bDecorate);
    void DrawConstructionMarks(CDC* pDC);
    // The margins as a dotted outline (the whole sheet) or the label's
    // margin lines (one label shown).
    void DrawMargins(CDC* pDC, double zoom, int xScroll, int yScroll);
    // The selected objects, moved by the printer's calibration offset.
    BOOL PrintSelection(CDC* pDC, double zoom, int xScroll, int yScroll, RECT clip,
                        CPrintInfo* pInfo);

    // --- Repetition over a sheet and printing (CPage_Print.cpp) ---------
    // Fills this sheet with copies of the source page's selection (the
    // caller selects all of it) at every label position, one merge record
    // per group of labels when pSource is given. options.skipBefore is used up
    // here; *pRemaining (gap + copies when a record starts) carries a
    // record's copies over to the next sheet.
    void FillFromLabelPage(CMergeDataSource* pSource, CPage* pLabelPage, int maxLabels,
                           int columns, int rows, int xStep, int yStep, MergeOptions& options,
                           int* pRemaining);
    // Replaces a child of this page by clones of it at the label positions;
    // the object is deleted.
    void RepeatOnParts(CDraw* pObject, int skip, int count, int order, int gap, int copies);
    // Prints the page on a print loop's device: unchanged, or as a run of
    // sheets repeating its first label (copies, skip, merge). (x, y) is the
    // document point at the device origin, area the part of the page drawn.
    BOOL PrintPage(CDC* pDC, double zoom, int x, int y, RECT area, CPrintInfo* pInfo);
    // Sheet k of a merge into another document: a new page with this page's
    // format, named "name - k", whose first `parts` parts are filled from
    // this page's objects record after record (as FillFromLabelPage, the
    // options and span counter carried from sheet to sheet). Its selection
    // is empty; the caller owns it.
    CPage* MakeMergedSheet(CMergeDataSource* pSource, int k, int parts, int columns, int rows,
                           MergeOptions& options, int* pSpan);
    // Whether a text frame of the page holds merge fields: only then can a
    // merge fit its paragraphs.
    BOOL HoldsMergedTextFrame();
    // The parts a merge fills: the label grid's columns and rows when the
    // whole design lies in the first label, else the page as one part;
    // answers their count.
    int GetMergeParts(int& columns, int& rows);
    // Selects every object of the page, the back-most first in the group.
    void SelectAllForRepeat();
    void EmptySelection();
    // A temporary copy of the page for one printed sheet; the caller owns it.
    // Without objects (withObjects false) for a sheet its label run fills
    // afresh.
    CPage* MakePrintCopy(BOOL bSelectionOnly, bool withObjects = true);
    // On a print copy: the source page's first label repeated over the
    // sheet, without merge records.
    void FillSheetFromFirstLabel(CPage* pSource, MergeOptions& options, int columns, int rows,
                                 int xStep, int yStep, int* pRemaining);

    // --- Clipboard ------------------------------------------------------
    // The selection into the application clipboard: one object (a clone's
    // source at the clone's place) as itself, several as a group (kind 1).
    void CopySelection();
    // Pastes the clipboard's content of a kind (1 metafile, 2 bitmap, 3
    // text, 4 DIB, 6 private, or the number of "Rich Text Format" or
    // "Csv") at a device point ((150, 150) without bPoint), as one task;
    // FALSE when nothing was made. Damaged private data raises the
    // archive's exception.
    BOOL Paste(int kind, BOOL bPoint, int x, int y);
    // pText null: the clipboard's own text.
    BOOL PasteTextIntoObject(const CString* pText, CDraw* pObject);
    BOOL PasteTextAsObject(const CString& text, int x, int y);
    BOOL PasteCsvIntoTable(const CString& text, CDraw* pObject);
    BOOL PasteCsvAsTable(const CString& text, int x, int y);
    // Another program's picture (decoded under the clipboard's caps) as a
    // placed picture named "Clipboard" at a device point.
    BOOL PastePictureAsObject(int x, int y);
    // The block a pasted text types: TAB a tab, CR a paragraph break, LF
    // and VT a line break.
    static CTTBlock* BuildTextBlock(const CString& text);
    // The cells of comma-separated values (rows ended by CR LF, a quoted
    // cell may hold the separator) and the rows counted.
    static std::vector<CString> SplitCsv(const CString& text, char separator, int* pRows);

private:
    // The document point of a device point of the page's view.
    CPoint PastePoint(int x, int y);
    BOOL PasteObject(CDraw* pObject, int kind, CPoint at);
    // A converted metafile onto the page at a view point, undoably; without
    // a view directly, the point in document units.
    CDraw* PlaceConverted(CDraw* pObject, POINT at);
    // The clipboard's metafile converted into objects at a view point.
    BOOL PasteMetafile(int x, int y);

public:

    // The selection as a placeable metafile; FALSE when the file cannot be
    // written. An empty selection writes nothing and answers TRUE.
    BOOL ExportSelectionMetafile(const CString& path);
    // pass: 2 the text and rule objects from the top down, else the page.
    BOOL ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                    CStringArray* pFiles, int pass, BOOL bSmooth) override;
    // True colour: there is no shared palette to realise.
    BOOL RealizePaletteInWindow(CWnd* pWnd);

    // --- Selection by click and by label, stacking order ----------------
    // mode 0 replaces the selection, 1 adds to it, 2 adds a locked object
    // too. Top-level objects and children of top-level composites only.
    void AddToSelection(CDraw* pObject, int mode);
    // Each object added as AddToSelection does (the first one to join
    // replacing the selection when replace holds), in time linear in their
    // number.
    void AddAllToSelection(const std::vector<CDraw*>& objects, bool replace);
    // A click at a device point; mode: 1 Ctrl, 2 Alt, 4 Shift. The object
    // selected alone, the selection group when several are, null when
    // nothing was hit (the selection is then empty).
    CDraw* SelectAt(int x, int y, double zoom, int xOrigin, int yOrigin, int mode,
                    BOOL bTextByRect);
    // The front-most top-level object hit at a document point (or the
    // child of it that was hit).
    CDraw* HitTestObjects(int x, int y);
    // The object under a document point: the page's children in list
    // order, the first hit.
    CDraw* HitTestSelection(int x, int y) { return HitTestObjects(x, y); }
    // Selects the top-level objects meeting label `index` (row by row),
    // locked ones included.
    void SelectLabelObjects(int index, int columns, int xStep, int yStep);
    // The top-level objects holding selected objects recompute their bounds.
    void RecalcSelectionContainers();
    // Within their own parents; the selected objects keep their order.
    void BringToFront();
    void SendToBack();
    void BringForward();
    void SendBackward();

protected:
    // The parts of DrawPaper (CPage_Paper.cpp).
    void DrawSheet(CDC* pDC, double zoom, int xScroll, int yScroll, const CRect& sheet,
                   const CRect& clip, int bDecorate);
    void DrawCard(CDC* pDC, double zoom, int xScroll, int yScroll, const CRect& card,
                  const CRect& clip, const CRect& cut, int bDecorate);
    void DrawCardOutline(CDC* pDC, double zoom, int xScroll, int yScroll, const CRect& card,
                         const CRect& c, const CRect& circle, const CRect& d);
    BOOL ExportChildrenHtml(CString* pHtml, double scale, int* pZIndex, const CString& folder,
                            BOOL bForMail, CStringArray* pFiles, int pass, BOOL bSmooth);
    // The parts of the click selection (CPage_Select.cpp).
    struct ClickState {
        CDC* pDC;
        double zoom;
        int xOrigin, yOrigin;
        int editMode;      // the application's editing mode at the click
        int mode;          // the click mode, as the walk changes it
        CPoint origin;     // the selection offset before the click
        CPoint lastMember; // the last member position before the click
        CPoint point;      // the click in document units
    };
    bool FindSelectable(CDraw* pObject, CPoint& position);
    // What a batch of additions to the selection carries from one to the
    // next: whether the page is still to be deselected, the members (for
    // the containment check), the last member's offset (for the bounds).
    struct SelectionBatch {
        bool deselect = true;
        std::unordered_set<const CDraw*> members;
        CPoint last;
    };
    // AddToSelection without the group's Select; in a batch, without the
    // group's bounds either, and the page deselected once.
    bool JoinSelection(CDraw* pObject, int mode, SelectionBatch* pBatch);
    CDraw* TakeClick(ClickState& s, CDraw* pObject, CPoint at, int code, CDraw* pHit,
                     CPoint hitPos);
    void AddEnclosedSiblings();
    std::vector<CDraw*> MembersFrontFirst();
    void MoveReferenceOffsetsBack(CComplexDraw* pParent, CDraw* pMember, CPoint q);
    void KeepOffsetsAtEnd(CComplexDraw* pParent, CDraw* pMember, CPoint q, bool front);

public:
    // The rectangle of cells from the anchor (else the selection's first
    // member) to pCell becomes the selection; the table lies at tablePos
    // (selection offset plus its member offset).
    void SelectCells(CTableau* pTable, CPoint tablePos, CDraw* pCell, CDraw* pAnchor = nullptr);

    // --- Format ---------------------------------------------------------
    PageSetup GetPageSetup() const;
    // A new size, half-turn and portrait flags, paper index and margins.
    // flags bit 0 keeps the objects in place, bit 1 the label layout;
    // bRotateMargins turns the given margins with a new orientation.
    void SetPageFormat(const PageSetup& setup, int flags, int bRotateMargins);
    // A quarter, half or three-quarter turn of the format (90, 180, 270;
    // -90 and -270 keep the label layout); other angles do nothing.
    void RotateFormat(int angle);
    // A new label layout and label-grid id. Unless flags bit 1 is set, the
    // values of a listed grid laid out for the other orientation are turned.
    void ApplyGrid(int stepX, int stepY, int width, int height, int originX, int originY,
                   int optionA, int optionB, int columns, int rows, int gridId, int flags);
    void GetGridSettings(CPoint& step, CSize& labelSize, CPoint& origin, int& optionA,
                         int& optionB, int& columns, int& rows, int& gridId) const;
    // A catalogue paper: size, orientation, label grid, guide lines, edit
    // zones, picture and paper strings; with bRegrid the objects follow a
    // change of label grid.
    void ApplyPaperLayout(const CPaperInfo& paper, int halfTurn, int bRegrid);
    // The page's paper, its guide lines and zones appended to the lists, so
    // that ApplyPaperLayout gives them back.
    void GetPaperInfo(CPaperInfo& info) const;
    // Every format field as given (page copy and paste); the background,
    // when given, passes to the page.
    void SetFormatFields(const PageFormatFields& fields);
    // What the page shows: one label's size while a part is shown.
    CSize GetPageSize() const;
    // Converts a Windows metafile (enhanced metafile: its paths only) into
    // page objects: a group, or its only object, placed at a point of the
    // view (of the page without one) by an undoable task. With pObject, a
    // clip-art object, the objects fill its outline instead, which is
    // answered. mode: 0 the metafile's colours, 1 and 2 black and white, 3
    // the single colour colorValue (RRRGGGBBB in decimal). Null, the page
    // unchanged, when the file cannot be read, is damaged or yields nothing.
    CDraw* ImportMetafile(const CString& path, POINT at, int mode, CDraw* pObject, int colorValue);
    CDraw* ImportEnhMetafile(const CString& path, POINT at, int mode, CDraw* pObject, int colorValue);
    // The conversion alone: the group (or its only object) with the page as
    // parent but not among its objects; null as above. With pObject as
    // above.
    CDraw* ConvertMetafile(const CString& path, BOOL bEnhanced, int mode, CDraw* pObject, int colorValue);
    // Whether the paper index (-1: the page's own) is the default printer's
    // entry of the paper-size table, or the custom-size entry.
    BOOL IsPenultimateKind(int index) const;
    BOOL IsLastKind(int index) const;
    void CopyMarginsTo(CPage* pPage) const;
    // A new page placed after another takes its paper: the catalogue paper's
    // layout, or its orientation and label layout.
    void TakePaperOf(const CPage& previous);
    CString GetPaperRef() const { return m_strPaperRef; }
    // Raises the margins that lie in the default printer's unprintable
    // border, without asking.
    void ApplyPrinterSetup();
    // Stores the label-grid id; loads the layout of that grid unless -1.
    void SetGridIndex(int id);
    void GetMetafileMapping(int& a, int& b, int& c, CPoint& offset) const;
    void SetViewState(const PageViewState& state) { m_viewState = state; }
    const PageViewState& GetViewState() const { return m_viewState; }

    // --- Services -------------------------------------------------------
    // The smallest colour-link mark from 1 up that no top-level object
    // carries (0 when all 255 are taken).
    BYTE GetFreeColorMark();
    void ShowBackground(BOOL bShown);
    void RemoveBackground();
    // Makes a picture file the shown background, with the catalogue paper's
    // reference and name (empty for a picture of the user's); FALSE, the page
    // unchanged, when the file does not read as a picture.
    BOOL LoadPaperPicture(const CString& file, const CString& reference, const CString& formatted);
    // The background's picture file; empty without a background.
    CString GetBackgroundFileName() const;
    // The background as the page holds it: the picture (owned by whoever
    // holds the record), its shown and present flags and the catalogue
    // paper's strings.
    struct Background {
        CBackBmp* pPicture = nullptr;
        int show = 0, has = 0;
        CString paperRef, paperName, paperPicture, paperRange;
    };
    // Puts `other` in place of the page's background and returns the one
    // taken out; nothing is read from a file.
    Background ExchangeBackground(Background other);
    // Makes the paper picture of the background available in the content
    // folder (copied from the content volume when missing); silent.
    void EnsureBackgroundFile() const;
    // The paper description of the page, its zone and guide lists empty.
    void GetPaperSummary(CPaperInfo& info) const;
    // The merge fields that the page's objects hold.
    int GetMergeFieldCount();
    const char* GetName() const { return m_szName; }
    char* GetNameBuffer() { return m_szName; }
    // Keeps at most 49 characters.
    void SetName(const char* name);

    // --- Guide lines and edit zones (owned, in insertion order) --------
    // Into the horizontal list for orientation 0, else the vertical one.
    void AddGuideLine(CGuideLine* pGuide);
    // Nothing when the guide is not in that list.
    void RemoveHorzGuideLine(CGuideLine* pGuide, BOOL bDelete);
    void RemoveVertGuideLine(CGuideLine* pGuide, BOOL bDelete);
    POSITION GetFirstHorzGuidePosition() const { return m_horzGuides.GetHeadPosition(); }
    CGuideLine* GetNextHorzGuide(POSITION& pos) const;
    POSITION GetFirstVertGuidePosition() const { return m_vertGuides.GetHeadPosition(); }
    CGuideLine* GetNextVertGuide(POSITION& pos) const;
    void AddEditZone(CPrefEdZone* pZone);
    void DeleteAllEditZones();
    // Takes the zone out of the list and deletes it; nothing when it is not listed.
    void RemoveEditZone(CPrefEdZone* pZone);
    POSITION GetFirstEditZonePosition() const { return m_editZones.GetHeadPosition(); }
    CPrefEdZone* GetNextEditZone(POSITION& pos) const;
    // Turns raised zones plain: with a context, drawn twice in NOT-XOR (raised
    // erased, plain shown); without one, only their state changes.
    void DrawEditZones(CDC* pDC, double zoom, int xOrigin, int yOrigin);
    // The correction to subtract from a drag of the selection by (dx, dy) so
    // that its nearest edge or centre lands on a guide line (flags & 4), a
    // label edge (8) or a fold line (16) within the snapping distances; 0 on
    // an axis where nothing is near. Takes the view's zoom.
    CPoint& SnapDraggedSelection(CPoint& result, int dx, int dy, int flags);

    // --- Alignment zone and wrap spans -----------------------------------
    // The line to align the selection to for the view's alignment kind (8
    // left, 9 right, 10 centre across, 11 centre down, 12 top, 13 bottom):
    // the nearest page edge, margin (flags & 1), guide (4), label line (8)
    // or fold line (16) on that side, or with flags 2 alone the edit zone
    // holding the selection's centre. Work-area x (kinds 8-10) or y into
    // result; FALSE when there is none. limit (-1: none) bounds the left and
    // top results from below, the right and bottom ones from above.
    BOOL GetAlignmentZone(CPoint& result, int kind, int flags, int limit);
    // The selected objects' bounds in the work area.
    CRect GetSelectionRect() const;
    // Inserts into an ascending list, after the last value not greater.
    static void InsertSorted(CList<int, int>& list, int value);
    // The spans of every wrapping object combined for the line; the array
    // is left as passed when no object contributes (kind 0).
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override;
    // The pieces common to two span lists (left to right) replace p; q keeps
    // the spans not consumed.
    static void IntersectSpans(CArray<CRect, CRect&>& p, CArray<CRect, CRect&>& q);
    // Merges the spans of b into a (by left edge); b is left empty.
    static void MergeWrapSpans(CArray<CRect, CRect&>& a, CArray<CRect, CRect&>& b);

    // --- Label parts: 0 the whole sheet, k >= 1 label k, row by row -----
    // Columns and rows of labels, and their product. Counts stored as 0 are
    // computed from the sheet; a step of 0 or less counts one label.
    int GetPartCount(int& columns, int& rows) const;
    void SetPartIndex(int k) { m_nCurrentPart = k; }
    int GetPartIndex() const { return m_nCurrentPart; }
    // The sheet's corner in the work area (the page origin).
    const CPoint& GetSheetOrigin() const { return m_ptPosition; }
    // The current part's top-left corner relative to the sheet.
    CPoint GetPartOffset(CPoint& pt) const;
    // The page origin, plus the first label's origin while a part is shown.
    CPoint GetPartOrigin(CPoint& pt) const;
    // The middle of what the user sees of the sheet, in the work area: the
    // current part (or the whole sheet) from the sheet's corner; on a
    // folded card, the middle of the panel that holds `near`.
    CPoint GetVisibleCentre(POINT near) const;
    // Whether there are several labels and every object lies at least
    // partly in the first one, so that the design repeats on every label.
    BOOL DesignFitsFirstLabel();

    // --- Posters --------------------------------------------------------------
    // What a poster shows: the selection's rectangle (bSelection and a
    // selection), else the page.
    CRect GetPosterArea(BOOL bSelection);
    // A new page of the poster's size (custom, at true size, turned when the
    // area lies across it) holding copies of the area's objects scaled by
    // the layout's scale, the area's corner at its offset; null for an empty
    // area. The caller owns it.
    CPage* MakePosterPage(const PosterLayout& layout, BOOL bSelection);

    // --- Rendering into pictures -------------------------------------------
    using CComplexDraw::RenderToBitmap;
    // Fills the unallocated bitmap with a new 32-bit picture of width x
    // height: the page, or (bWholePage 0) its selection when there is one,
    // scaled to the width, on transparent white: what the drawing touched is
    // opaque. bBackground draws the paper first; bPageDrawing draws through
    // the page's own drawing, else only the selection's objects. A nonzero
    // resolution is stored in the picture.
    void RenderToBitmap(struct_LEAD_Bitmap* pBitmap, int width, int height, int bWholePage,
                        int bBackground, int bPageDrawing, int flags, int resolution);
    // The page fitted into a square of that side, drawn three times larger
    // and resampled down.
    void RenderThumbnail(struct_LEAD_Bitmap* pBitmap, int side);
    // Width over height of the selection (bPage 0 and a selection), else of
    // the page; 0 for a selection of no height.
    double GetAspectRatio(int bPage);
    // The view's background erase: the paper under the rectangle, nothing
    // while the page prints.
    void EraseBackground(CDC* pDC, double zoom, int xScroll, int yScroll, RECT rect);

    // --- Catalogue paper picture ------------------------------------------
    // Looks for the picture of a catalogue paper (single-label folder when
    // the sheet holds several labels, then the sheet folder) and makes it the
    // background; 0 when it cannot be had.
    int FindPaperPicture(const CString& picture, const CString& prefix, const CString& reference,
                         const CString& formatted);

    // --- Members --------------------------------------------------------
    int m_nCurrentPart = 0;
    int m_bPrinting = 0;
    // The sheet side the page is printed on (1 the first front side), and
    // whether that side is mirrored: fold lines with extra divisions count
    // from the far side of an even side, or of a mirrored odd one.
    int m_nSide = 1;
    int m_bMirrorSide = 0;
    int m_bHalfTurn = 0;
    int m_bPortrait = 1;
    int m_mfScale = 0; // metafile mapping (set while a metafile is converted)
    int m_mfExtent1 = 0;
    int m_mfExtent2 = 0;
    CPoint m_mfOffset;
    int m_bMfIsotropic = 0;
    int m_nTopMargin = 1000000;
    int m_nBottomMargin = 1000000;
    int m_nLeftMargin = 1000000;
    int m_nRightMargin = 1000000;
    int m_nPaperIndex = 1;
    CSize m_pageSize;
    CSize m_workSize;
    CPoint m_ptLastMember;
    CPoint m_ptSelectionOffset; // the selection origin in the work area
    CPoint m_ptPosition;        // the page origin: the sheet's corner in the work area
    // The shape being drawn (2 line, 3 Bezier, 4 star, -1 none); on the
    // master page while printing, the page numbering value.
    int m_nConstructionKind = -1;
    CBackBmp* m_pBackground = nullptr; // owned
    MetafileTextColor m_mfTextColor;
    PageViewState m_viewState;
    CObArray m_metafileObjects; // owned
    char m_szName[kNameSize] = {};
    CObList m_horzGuides{10}; // CGuideLine, owned
    CObList m_vertGuides{10};
    CPageGrid m_grid;
    int m_nGridId = -1;
    CObList m_editZones{10}; // CPrefEdZone, owned
    int m_bShowBackground = 0;
    int m_bHasBackground = 0;
    int m_nPaperKind = 0; // kind value, plus 2 with the kind flag
    CString m_strPaperRef;
    CString m_strPaperName;
    CString m_strPaperPicture;
    CString m_strPaperRange;
    CTavixDoc* m_pDocument = nullptr; // not owned
    int m_bFit = 1;
    BOOL m_bGuidesLocked = FALSE; // run-time only

protected:
    // The format, background (bBackground), label layout, paper kind and
    // document of this page given to a copy.
    void CopyFormatTo(CPage* pCopy, bool bBackground) const;
    // A copy of one object for another page: a whole text chain's frame by
    // Duplicate, anything else by Clone.
    CDraw* CopyObject(CDraw* pObject);
    // The objects placed at a label position, each copy at its offset in
    // the group plus `at` (bSelect: selected).
    void PlaceLabelCopy(CPage* pSource, CPoint at, CPoint start, int n, CMergeDataSource* pData,
                        const MergeOptions* pOptions, BOOL bSelect);
    // The objects from the back to the front, moved by shift; hidden ones
    // (lock level 2) are not drawn. With pStop only what lies behind it.
    void DrawObjects(CDC* pDC, double zoom, int xScroll, int yScroll, RECT clip, CDraw* pStop,
                     UINT flags, CPoint shift);
    // Adds a child at the front (or the back) of the list, at a place.
    void PlaceChild(CDraw* pObject, CPoint at, bool atHead);
    void RepaintSheet();
    // Fits the background again to the page or its label (bAlways 0: only a
    // background fitted to the label).
    void RefitBackground(bool bAlways);
    // Moves the objects from one label layout to another: offsets (plus the
    // rectangle's corner with byRect) scaled about the first label's
    // corner; objects scaled with the labels.
    void MoveChildrenToGrid(CPoint oldOrigin, CSize oldLabel, CPoint newOrigin, CSize newLabel,
                            CPoint oldPageOrigin, CPoint newPageOrigin, bool byRect);
    // Moves every object offset, before and after the group transformation.
    void MoveChildOffsets(CSize delta);
    // The archive's reading side and the repairs after it.
    void StorePage(CArchive& ar);
    void LoadPage(CArchive& ar);
    void LoadObjects(CArchive& ar);
    void LoadFormat(CArchive& ar, int v, BYTE& flags);
    void CheckLayout(CArchive& ar);
    void LoadCataloguePaper(int v, BYTE flags);
    void MoveFromFirstVersionOrigin();
    void RepairObjects(int v);
    void DissolveGroup(POSITION pos, CComplexDraw* pGroup);

    // Refers to the selected objects without owning them; destroyed before
    // the page's children.
    CTmpGroup m_selectionGroup;
};

// Raises the margins that lie inside the default printer's unprintable
// border for that paper and orientation; unless bSilent, asks first (No
// keeps them). Nothing without a default printer.
void FitMarginsToPrinter(int& top, int& bottom, int& left, int& right, int paperIndex,
                         int portrait, int bSilent);

// Selection snapping candidates: the rectangle's left, middle and right
// (top, middle, bottom) minus g replace best.x (best.y) when strictly nearer.
void NearestRectEdgeX(int g, POINT& best, const RECT& rc);
void NearestRectEdgeY(int g, POINT& best, const RECT& rc);

// Sets a point or a size to (0, 0).
inline void InitZeroPair(POINT& pt) { pt = POINT{0, 0}; }
inline void InitZeroPair(SIZE& size) { size = SIZE{0, 0}; }
