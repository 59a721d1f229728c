#pragma once
// CTextRect: a text frame: the page object that shows a story. The frames
// of a chain share one story, each showing the story's frame of its own
// index; text that does not fit one frame flows into the next. The frame
// computes where the caret goes, grows while edited (its decorations), and
// shows its border and fill through surfaces built from its style record.
#include "text/CNewBlock.h"
#include "text/CTextDraw.h"
#include "text/WordWrapSource.h"

#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class CPage;
struct CCDDBDiscData;
struct CCDDBTrackPosition;
struct CSpellingToCheck;
class CPen;
class CSurface;

class CTextRect : public CTextDraw {
    DECLARE_SERIAL(CTextRect)

public:
    // A frame of an empty one-frame story, not edited (reading, copying).
    CTextRect();
    // A frame the user draws in a view: edited at once; Create makes the
    // story.
    CTextRect(int x, int y, double zoom, int scrollX, int scrollY);
    // A frame in the place of a word-wrapped graphic-text block, holding
    // its text (CTextRectWithBlock).
    explicit CTextRect(CDraw* pBlock);
    ~CTextRect() override;
    // A frame whose story its maker gives it (Duplicate): no empty story
    // made only to be replaced.
    struct NoStory {};
    explicit CTextRect(NoStory);

    // -- The record in documents. --
    // Only the drawing-object part of the composite is stored: the border
    // and fill surfaces are rebuilt after reading. The story goes as an
    // object that every frame of the chain refers to.
    void Serialize(CArchive& ar) override;
    // Whether a frame of this rectangle reads back: its size within the
    // longest page (five metres), its corners within ten metres of its
    // parent's origin (a cell's place in a long table).
    static bool RectCanBeStored(const CRect& rc);
    // Whether this frame, read inside pStory's record, waits for it.
    BOOL IsWaitingForStory(const CNewBlock* pStory) const;
    // A page or group that reads this frame takes it from the story that
    // held it since its record (nothing for other frames).
    void TakeFromStory();

    // -- The drawing-object contract. --
    // flags (0x100 ignored): 0x20 bitmap (extrusion) pass, 8 clip path, 2
    // background even without a fill, 4 and 0x10 no background. purpose 0
    // view painting, 2 (x, y) is the frame's own position, odd: the caret
    // origin stays.
    void Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags,
              COLORREF extra, INT_PTR purpose) override;
    void DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                     int handlesMode) override;
    // The rectangle, grown while edited by the decorations' margins.
    void GetRect(RECT* pRect) override;
    // The frame's rectangle is its own, not its children's.
    void RecalcBounds(int dx, int dy, int mode) override;
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;
    void GetTypeName(CString& name) override;
    BOOL SupportsOutlineStyle() override { return GetEditState() == 0; }
    BOOL SupportsFill(BOOL) override { return GetEditState() == 0; }
    BOOL ContainsTextRect() override { return TRUE; }
    BOOL IsTextRect() override { return TRUE; }
    BOOL AreAllCells() override { return FALSE; }
    BOOL HasSeveralChildren() override { return FALSE; }
    // A frame alone with the text from this frame on.
    CDraw* Clone() override;
    // A frame extrudes as one rectangle, not as its border surfaces.
    void BuildExtrusion(const CExtrusionParams* pParams) override { CDraw::BuildExtrusion(pParams); }
    // Moves and scales the rectangle's corners (rotations, slants and
    // mirrors change nothing), tells the story the new frame size and
    // rebuilds border, background and extrusion.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    // The creation rectangle through the transformation list, the story
    // laid out once.
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    void RemoveExtrusion() override;
    // Style groups 7, 10, 11, 14, 15 and 18 act on a frame; while it is
    // edited only 11, the colour of the text typed next.
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    // The chain's fonts, reported by its first frame only.
    void CollectFonts(CListUsedFonts* pList) override;
    // The story gives up this frame's part (a story of one frame keeps it);
    // coming back takes it again.
    void OnRemovedFromPage() override;
    void OnRestoredToPage() override;
    BOOL CanInsertField() override { return TRUE; }
    // The story's calendar placeholders, the frame's name giving the tags.
    void FillCalendarTags(int firstWeekday, int year, int month) override
    {
        if (m_story)
            m_story->FillCalendarTags(firstWeekday, year, month, GetInternalName());
    }
    // Writes a disc's track list at the caret: flags 1 the artist, 2 the
    // title (then an empty paragraph), per track 4 its number, 8 its title,
    // 16 its extra text, 32 its length from the start positions (the
    // lead-out last); then the frame takes its text's size.
    void InsertCDTrackList(const CCDDBDiscData& disc, const std::vector<CCDDBTrackPosition>& starts, int flags);
    // The merge-field characters of the story.
    int HasFields() override;
    // The story's fields measured again for the record shown; the view
    // repaints the frame unless the application shows full screen.
    BOOL UpdateFields() override;
    // The story's text made of readable field names; a field reference
    // replaced by an expression (see CNewBlock).
    BOOL SetTextWithFieldNames(const CString& text) { return m_story ? m_story->SetTextWithFieldNames(text) : FALSE; }
    BOOL ReplaceFieldReference(const CString& find, const CString& expression, BOOL bRemoveBefore)
    {
        return m_story ? m_story->ReplaceFieldReference(find, expression, bRemoveBefore) : FALSE;
    }
    // The spelling items of the words between a and b (either order), from
    // the start of the first word to the end of the last, one item per
    // stretch of one language in each paragraph. The caret stays.
    void GetWordsInRange(CTextPos a, CTextPos b, std::vector<CSpellingToCheck>& items);
    // Before the document is saved, the first frame of a chain measures and
    // lays out the story again.
    void OnBeforeSave() override;
    // Every merge field replaced by the record's value of its index (none
    // for an index beyond the record), as outside text in the field's look.
    // With options whose fit flag is set, the story then shrinks to keep
    // each paragraph on one line.
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions) override;
    // Replaces every occurrence of find by replace, in the look of each
    // match. Escapes: "\n" a paragraph end, "\t" a tab; in find "\µ" a
    // merge field (replaced by its own text), "\#" and "\ß" numbering
    // fields of value 0 and 1 (others skipped). TRUE when the last match
    // found was replaced.
    BOOL ReplaceInText(const CString& find, const CString& replace, int);
    // The text style bar.
    // With bShow in text-frame mode: the break and special-character items (and the merge field's with a data
    // source) in the Insertion menu; without, they go.
    void UpdateUI(BOOL bShow) override;
    void UpdateStyleBar() override;
    // "Afficher les limites" for an unbordered frame, and the paper's
    // dressing of the page background when the paper has one.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The page's paper has a dressing file in the content folders; its
    // path, found only through the content resolver.
    static BOOL PageHasDressing(CPage* pPage);
    static BOOL PageDressingPath(CPage* pPage, CString& path);

    // In an HTML page, options being the layout: 0 fixed (a DIV and table
    // in pixels), 1 flowing (placed by page-width percentages), larger the
    // story's HTML alone. A frame with an extrusion goes as a picture.
    BOOL ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail, CStringArray* pFiles,
                    int options, BOOL bSmooth) override;

    // -- CText, forwarded to the story. --
    void SetEditState(int state) override;
    BOOL IsShiftDown() override { return m_story ? m_story->IsShiftDown() : FALSE; }
    BOOL IsCtrlDown() override { return m_story ? m_story->IsCtrlDown() : FALSE; }
    void SetShiftDown(BOOL bDown) override;
    void SetCtrlDown(BOOL bDown) override;
    BOOL HasSelection() override { return m_story ? m_story->m_bSelectionActive : FALSE; }
    int CopySelectedText(CString& text, std::vector<CDraw*>& objects, std::vector<CParAttr*>& parAttrs) override;
    void ClearSelection() override;
    void DeleteKey(int flags) override;
    void SelectWord() override;
    void SelectSentence() override;
    void SelectParagraph() override;
    void SelectToPoint(int x, int y) override;
    void SetBold(BOOL bBold) override;
    void SetItalic(BOOL bItalic) override;
    void SetUnderline(BOOL bUnderline) override;
    void SetFaceName(const CString& face) override;
    void GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline, int& alignment,
                       int& charSet) override;
    int SetAlignment(int alignment) override;
    // The whole text in the character set of a Windows language.
    void ApplyLanguageCharset(int langId)
    {
        if (m_story)
            m_story->ApplyLanguageCharset(langId);
    }
    // A selection is replaced by what is typed.
    void InsertControlChar(BYTE ch) override;
    void InsertChar(BYTE ch, int a, int b, int c, int d, int e, double f, int g) override;

    // -- CTextDraw. --
    BOOL HasNoCharacters() override { return FALSE; }
    void RemoveCaret() override;
    void PlaceCaretAtPoint(int x, int y) override;
    void ShowCaret() override;
    void SetCaretOrigin(int x, int y, int scrollX, int scrollY, double zoom) override;
    void GetCaretDeviceRect(RECT* pRect) override;
    void GetTypingColors(COLORREF& text, COLORREF& highlight, COLORREF& third) override;
    void UpdateCaret() override;
    void SelectAll() override;
    // Backspace: nCount characters before the caret, or the selection.
    void DeleteChars(UINT nCount, UINT) override;
    void TypeCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline) override;
    // Text from another program at the caret, replacing the selection:
    // line ends become paragraph ends, other control codes are dropped.
    void TypeOutsideText(const CString& text);
    BOOL IsPointInSelection(int x, int y) override;
    void InvalidateSelection(CDC* pDC) override
    {
        if (m_story)
            m_story->InvalidateSelection(pDC);
    }
    UINT GetTypingCodePage() override;
    // A typed character: Backspace deletes, Enter splits the paragraph (a
    // line break with Shift, a frame break with Shift and Ctrl), Shift+Ctrl
    // +Space is a no-break space, Tab over a selection does nothing.
    void TypeCharacter(BYTE ch, UINT nRepCnt) override;
    // A move with Shift down extends the selection; any other clears it
    // first, even when the caret cannot move.
    void CaretFrameStart(UINT count) override { MoveCaret(CNewBlock::kFrameStart, count, 0); }
    void CaretLineStart(UINT count) override { MoveCaret(CNewBlock::kLineStart, count, 0); }
    void CaretFrameEnd(UINT count) override { MoveCaret(CNewBlock::kFrameEnd, count, 0); }
    void CaretLineEnd(UINT count) override { MoveCaret(CNewBlock::kLineEnd, count, 0); }
    void CaretRight(UINT count, UINT flags) override { MoveCaret(CNewBlock::kRight, count, flags); }
    void CaretWordRight(UINT count, UINT flags) override { MoveCaret(CNewBlock::kWordRight, count, flags); }
    void CaretLeft(UINT count, UINT flags) override { MoveCaret(CNewBlock::kLeft, count, flags); }
    void CaretWordLeft(UINT count, UINT flags) override { MoveCaret(CNewBlock::kWordLeft, count, flags); }
    void CaretDown(UINT count, UINT flags) override { MoveCaret(CNewBlock::kDown, count, flags); }
    void CaretParagraphDown(UINT count, UINT flags) override { MoveCaret(CNewBlock::kParagraphDown, count, flags); }
    void CaretUp(UINT count, UINT flags) override { MoveCaret(CNewBlock::kUp, count, flags); }
    void CaretParagraphUp(UINT count, UINT flags) override { MoveCaret(CNewBlock::kParagraphUp, count, flags); }
    void CaretPageUp(UINT count, UINT flags) override { MoveCaret(CNewBlock::kPageUp, count, flags); }
    void CaretPageDown(UINT count, UINT flags) override { MoveCaret(CNewBlock::kPageDown, count, flags); }
    // The story's plain text in mode 0, 1 or 2 (CNewBlock::GetPlainText).
    void GetText(CString& text, int mode) override;
    // One frame whose only line holds the end mark alone.
    BOOL IsEmpty() override { return m_story && m_story->IsEmpty(); }

    // -- Operations that text frames add, in slot order. --
    // Sets the rectangle, makes the story (this frame its frame 0) in the
    // typing attributes given, and starts editing it.
    virtual void Create(HWND hWnd, int left, int top, int right, int bottom, COLORREF textColor,
                        COLORREF highlight, const LOGFONT& font, int alignment, CDraw* pParent, int language,
                        int flag2);
    // Where the text of a line at height y begins and how wide it is.
    virtual void GetTextWidth(int y, int& left, int& width) const;
    // The size the frame gives its part of the story: its rectangle's.
    virtual void GetFrameSize(int* pWidth, int* pHeight);
    virtual BOOL HasOwnOutline() { return FALSE; }
    // The rectangle, in the parent's document units, never grown.
    virtual void GetFrameRect(CRect& rc) const { rc = m_rect; }
    // GetRect as out of editing: the frame with its extrusion, without the
    // room of the editing decorations.
    void GetUneditedRect(RECT* pRect);
    // Rebuilds the border surfaces (children) from the style record, after
    // taking the given record's line width (points), colour and sides mask.
    virtual void ApplyBorder(const CSettings* pStyle);

    // The fill surface; null without a fill.
    CSurface* GetBackground() const { return m_pBackground.get(); }
    void BuildBackground(const CSettings& style);
    // The frame and all its text take the look of another text object: its
    // character format and alignment, and from a text frame also its
    // margin, vertical justification, extrusion, border and fill.
    void ApplyFormatFrom(CTextDraw* pSource);

    // -- Editing mode and caret. --
    // Sets the edit state; answers TRUE with the area to repaint (the
    // edited rectangle, in page units) when the mode changed.
    BOOL SetEditMode(RECT* pRect, int state);
    int GetEditMode() const { return m_nEditMode; }
    // The caret mark: frame-relative point of its bottom, and its height.
    virtual void SetCaretPosition(CPoint pt);
    virtual void SetCaretHeight(int height);
    CPoint GetCaretPosition() const { return m_caretPos; }
    int GetCaretHeight() const { return m_nCaretHeight; }
    // The caret's device rectangle, two pixels wide, its bottom at the
    // frame point pt.
    virtual void GetCaretRectAt(CRect& rc, CPoint pt, int height) const;
    // The caret rectangle (device) at the text under the page point.
    void GetDropCaretRect(CRect& rc, int x, int y);
    void SetCaretFromPoint(int x, int y);
    BOOL IsOnlyFilledFrame() const;
    // Which button of an edited frame lies under the device point: 1 next
    // frame, 2 previous frame, 3 overflow, 0 none.
    int HitTestLinkButtons(int x, int y, double zoom, int scrollX, int scrollY, int originX, int originY) const;

    // -- What the layout reads and tells. --
    virtual int GetMargin() const { return m_nMargin; }
    void SetMargin(int margin) { m_nMargin = margin; }
    // 0 top, 1 centre, 2 bottom, 3 spread.
    virtual int GetVerticalJustification() const { return m_nVerticalJustification; }
    // Lays the story out again for the new value.
    void SetVerticalJustification(int justification);
    // Lines of a name holding "!@" are fitted while the document's merge
    // source shows its record values.
    virtual BOOL FitsLinesToMergeValues() const;
    // The text does not fit in the last frame; a change repaints the frame.
    void SetOverflow(BOOL bOverflow);
    BOOL HasOverflow() const { return m_bOverflow; }

    // Whether the frame keeps its size whatever its text.
    virtual BOOL IsFixedSize() const { return FALSE; }
    // The scaling that gives the frame the height of its text (1 % more),
    // about the anchor point: the middle of the top edge (anchor 0 and 3),
    // the centre (1) or the middle of the bottom edge (2). FALSE for an
    // empty frame or one without height.
    BOOL GetFitToTextScaling(int anchor, CPoint& centre, double& factor);
    // Resizes the frame vertically to its text: with bWithUndo through the
    // active view as one undoable step, else at once through the page's
    // selection. With anchor 1 or 2 the object named "Z<" + name + ">@Z"
    // moves down with the text and becomes the page's selection.
    virtual BOOL FitFrameToText(int anchor, BOOL bWithUndo);

    CNewBlock* GetBlock() { return m_story.get(); }
    // The character format at the caret, or over the selection: a field
    // counts only where the whole selection agrees (a mixed weight reads
    // as not bold). The mask answers the CCharAttr change bits that vary.
    int GetSelectionCharAttr(CCharAttr& attr);
    const CParAttr& GetSelectionParAttr();
    // Puts plain text in, after emptying the frame with bClear: CR (with
    // its LF) ends a paragraph, a final CR LF is dropped, a lone LF is
    // skipped, other characters go in as they are. The first character
    // keeps the look of the old first one, the rest take the old second
    // character's when the two differed.
    virtual void SetText(const CString& text, BOOL bClear = TRUE);
    // Appends plain text to the end of the text.
    void InsertPlainText(const CString& text)
    {
        const CString old = m_story->GetText(); // its final end mark goes
        m_story->SetPlainText(old.Left(old.GetLength() - 1) + text);
    }

    // -- The chain. --
    int GetChainFrameCount() const { return m_story ? int(m_story->m_frameCount) : 0; }
    // This frame's index in the story's frames.
    int GetChainNumber() const { return m_nFrameIndex; }
    void SetChainNumber(int n) { m_nFrameIndex = n; }
    BOOL SharesStoryWith(const CTextRect& other) const { return m_story && m_story == other.m_story; }
    const std::shared_ptr<CNewBlock>& GetStory() const { return m_story; }
    // The story this frame had before it was linked behind another one:
    // an unlinking gives it back.
    void SetSavedStory(std::shared_ptr<CNewBlock> story) { m_savedStory = std::move(story); }
    std::shared_ptr<CNewBlock> TakeSavedStory() { return std::move(m_savedStory); }
    const CNewBlock* GetSavedStory() const { return m_savedStory.get(); }
    // Makes this frame show frame n of story.
    void ShowStory(std::shared_ptr<CNewBlock> story, int n);
    // A copy for a page or group copy: the first frame of a chain copied
    // clones the whole story for the chain's frames; each copy shows its
    // own frame of that clone. Copy whole chains only.
    CTextRect* Duplicate();
    // Drops a story cloned for a chain copy that no copy took.
    void ClearPendingStory();
    BOOL HasPendingStory() const { return m_pendingStory != nullptr; }

protected:
    // The rectangle as made, before any transformation.
    void SetCreationRect(const CRect& rc) { m_rect = m_creationRect = rc; }
    // The block's rectangle, parent, clones, format and characters; no
    // caret is made. A block without characters to read (no
    // CWordWrapSource) gives an empty frame.
    void CTextRectWithBlock(CDraw* pBlock);
    using CTextDraw::TypeGlyph;
    void TypeGlyph(const CWordWrapSource::Glyph& glyph);
    // The story by reference: the frame that makes it (true) checks it and
    // shares it with the frames read inside it, which wait for it until
    // then (false).
    bool ReadStory(CArchive& ar);
    void CopyFrameTo(CTextRect* pCopy);
    // What Clone gives this frame's copy: frame values, a deep copy of the
    // text from this frame on, border and background.
    void CloneFrameInto(CTextRect* pCopy);
    // The copy takes the border and the background.
    void CopyLookTo(CTextRect* pCopy);
    void AddBorderSurface(const POINT* points, int count, COLORREF color);
    // A 25 x 15 button of the editing decorations at device (x, y).
    static void DrawLinkButton(int x, int y, CPen* pBlack, CPen* pLight, CPen* pShadow, CDC* pDC);
    void DrawEditDecorations(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY);
    // Grows rc by the extrusion object's rectangle, when there is one.
    void WithExtrusion(CRect& rc);
    // -- Frames that draw their own figure (bubbles, scrolls). --
    // The story's frame takes the size GetFrameRect gives; laid out again
    // with bRelayout.
    void FitStoryToFrameRect(BOOL bRelayout);
    // After Create: not edited, with this justification and margin, filled.
    void LeaveCreatedUnedited(int verticalJustification, int margin);
    // A scaling of the rectangle's corners and of the extra points (kept in
    // place), recorded on request; bounds, story, group transformation and
    // extrusion follow.
    void ScaleShapedFrame(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout, POINT* extra,
                          int count);
    // The copy's frame values, group transformation and story from this
    // frame on; its margin stays 0.
    void CopyShapedFrameTo(CTextRect* pCopy);
    // The caret's origin, zoom and scroll kept from a window's painting
    // (never from a printer, full screen or an odd purpose).
    void NoteCaretOrigin(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, INT_PTR purpose);
    // A shaped frame's text at its text origin: the caret's origin noted,
    // the caret hidden while drawing, the text displaced by the extrusion's
    // offsets in the extrusion pass (flags 0x20).
    void DrawShapedText(CPoint textOrigin, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags,
                        COLORREF extra, INT_PTR purpose);
    // The frame's part of the story at (x, y), keyed on a mirrored printer.
    void DrawStoryText(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags,
                       COLORREF extra, INT_PTR purpose);
    // Mirrored or head-to-tail printing: the text through a transparent image.
    void DrawKeyedText(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, UINT flags, COLORREF extra,
                       INT_PTR purpose);
    void MoveCaret(int move, UINT count, UINT flags);
    HWND CaretWindow();

    std::shared_ptr<CNewBlock> m_story;
    int m_nFrameIndex = 0;
    int m_nEditMode = 0;
    BOOL m_bOverflow = FALSE;
    CPoint m_caretPos;
    int m_nCaretHeight = 0;
    CPoint m_caretOrigin;
    CPoint m_scroll;
    double m_zoom = 1000.0;
    // While a chain is copied: the clone its copies share.
    std::shared_ptr<CNewBlock> m_pendingStory;
    // While linked behind another chain: its own story, emptied.
    std::shared_ptr<CNewBlock> m_savedStory;
    // While removed from its page: the story it left.
    std::shared_ptr<CNewBlock> m_detachedStory;
    CRect m_creationRect;
    std::unique_ptr<CSurface> m_pBackground;
    // The window that shows the caret (borrowed); taken from the active
    // view when none is known.
    HWND m_hCaretWindow = nullptr;
    int m_nVerticalJustification = 0;
    int m_nMargin = 0;
    DWORD m_nContinuationMark = 0;
    // While the document is read: the story whose record this frame was
    // read in (not owned).
    CNewBlock* m_pWaitingStory = nullptr;
};

// A track's length: "m:ss", or "h:mm:ss" from an hour on.
CString TrackLengthText(int seconds);

// The object as a text frame, or null (also for null).
CTextRect* AsTextFrame(CDraw* pObject);
