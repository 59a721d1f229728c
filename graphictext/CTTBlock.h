#pragma once
// CTTBlock: a block of graphic text. Its children are its characters in
// reading order (one CTTChar each, or an embedded block standing for one
// character), always ending with the end marker, a character of code 0
// that is never deleted. Each child's record holds its layout point (the
// untransformed offset: its place on its line before the block's first
// transformation) and its offset (where it is drawn), so a text position is
// one position of the composite's record list.
//
// The geometry is built in this order: layout along m_PreTransform, the
// deformation, then m_PostTransform.
#include "graphictext/CTTCaret.h"
#include "platform/gdi/GdiFontTypes.h"
#include "text/CTextDraw.h"

#include <functional>
#include <vector>

class CDC;
class CFontCaract;
class CListUsedFonts;
class CTTChar;
class CTransfoSpes;

class CTTBlock : public CTextDraw {
    DECLARE_SERIAL(CTTBlock)

public:
    CTTBlock();
    ~CTTBlock() override;

    // A paragraph end (CR) or a line break (LF).
    static bool IsBreakCode(int code) { return code == 13 || code == 10; }

    // -- CDraw and CComplexDraw operations. --
    // The block part of the archive (CTTBlock_Archive.cpp): written in the
    // compact form when every child shares the block's style, else in the
    // full form; read in every version, the text rebuilt and laid out.
    void Serialize(CArchive& ar) override;
    // Draws the characters (not a gradient block wholly outside the clip),
    // records where and how it was drawn, then the selection highlight.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    void DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                     int handlesMode) override;
    // The characters' boxes and cells; a deformed or vertical block leaves
    // its end marker out. mode 2 does not climb to the parent.
    void RecalcBounds(int dx, int dy, int mode) override;
    int* GetPolyCounts(int* counts, BOOL flag) override;
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                      int value) override;
    // The copy operation: this block into pTarget, a fresh block.
    void CopyTo(CDraw* pTarget) override;
    CDraw* Clone() override;
    BOOL GetSettings(CSettings* pSettings) override;
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void GetTypeName(CString& name) override;
    // Colour marks and keyboard languages (CTTBlock_Format.cpp).
    void CopyMarkedColors(CDraw* pSource) override { CopyFormatFrom(pSource); }
    // A marked block follows a text source with the same mark: the colours
    // it shared with the source take the new ones, and the character
    // attributes it shared take the given ones. Other sources, or no font,
    // recolour as any object does.
    void RecolorFrom(CDraw* pSource, int flag, COLORREF color, COLORREF second, const CFontCaract* pFont,
                     BOOL bold, BOOL underline, BOOL italic, int size) override;
    void ApplyTextStyle(int languageId) override { ApplyInputLanguage(languageId); }
    // The source's colours (a text frame's typing colours) and its
    // character format, on the whole block.
    void CopyFormatFrom(CDraw* pSource);
    // An ANSI block takes the face the "Fonts" profile section gives for its
    // face ("Arial" by default) in the language's character set.
    void ApplyInputLanguage(int languageId);
    BOOL SupportsOutlineStyle() override { return TRUE; }
    BOOL SupportsFill(BOOL mode) override;
    void SimplifyTransforms() override;
    BOOL CanReshape() override { return TRUE; }
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    CTransfoSpes* FindDeformation() override { return m_pDeformation; }
    // One character converts alone; longer text loses its spaces and breaks.
    CDraw* ConvertToFigure() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL CanWrapText() override { return TRUE; }
    void UpdateUI(BOOL bShow) override;
    void UpdateStyleBar() override;
    BOOL CanInsertField() override { return TRUE; }
    int HasFields() override;
    BOOL HasUniformStyle() override;
    // Plain text as a paragraph of SPAN runs (CTTBlock_Html.cpp): placed in
    // pixels (options 0), in percent of the page width (1), or not placed;
    // turned, slanted, deformed or vertical text as a picture.
    BOOL ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                    CStringArray* pFiles, int options, BOOL bSmooth) override;

    // -- CText and CTextDraw. --
    void GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                       int& alignment, int& charSet) override;
    // Only the end marker.
    BOOL HasNoCharacters() override { return GetChildCount() < 2; }
    // The zoom always; the caret's place while editing.
    void SetCaretOrigin(int x, int y, int scrollX, int scrollY, double zoom) override;
    // The view's scroll origin.
    void SetCaretMetrics(int scrollX, int scrollY) override { m_ptScrollOrigin = CPoint(scrollX, scrollY); }
    // mode 0 line breaks as a pilcrow, 1 as they are, 2 as spaces.
    void GetText(CString& text, int mode) override;
    // The laid-out width of the text, in document units.
    int MeasureCharacters() override;

    // -- Operations the block adds, in slot order. --
    // Replaces the state of a fresh block by `text` in `font` (its height
    // member the size in points); answers the font's descent in device
    // pixels at zoom. No layout pass runs: the callers give one line.
    virtual int BuildFromString(CString text, const LOGFONT* pFont, double zoom, CSettings settings,
                                int alignment);
    // bPost: the transformation after the deformation, else the one before.
    virtual CTransformator* GetTransformator(int bPost) { return bPost ? &m_PostTransform : &m_PreTransform; }
    virtual void SetSpacing(int paraSpacing, int charSpacing, int lineSpacing, int tabStep);
    // Typing before the insertion point, laid out at once. A block not yet
    // built from a string first gets its end marker in the typing format.
    using CTextDraw::InsertChar;
    void InsertChar(char ch);
    // The typing format's size is used; face and charset come from font
    // (the typing ones without it).
    void InsertChar(BYTE code, BOOL bold, BYTE italic, BYTE underline, double size, const CFontCaract* pFont);
    // A merge field showing field index of the document's data source, in
    // the typing format, inserted before the insertion point; bRelayout
    // lays the block out (a deformed block always is). Answers the field.
    CTTBlock* InsertFieldAtCaret(int fieldIndex, BOOL bRelayout);
    // bParagraph: CR (replacing the selection), else LF. Refused in vertical
    // text and along a path.
    void InsertLineBreak(BOOL bParagraph);
    void InsertTab();
    // A CR or tab goes through InsertLineBreak or InsertTab; code 0 is
    // refused, so the text never gets a second end marker.
    void InsertControlChar(BYTE code) override;
    // Every selected character takes the size, and in a forward selection
    // the breaks and end marker right after it; when that is every child
    // the typing size follows (a typing size of 0 takes the size as base).
    void SetSelectionSize(int size);
    // The text set again with the replacement, taken literally.
    BOOL ReplaceText(const CString& find, const CString& replacement, BOOL bWhole) override;
    // Letter case in place (0 all capitals, 1 a capital at each word's
    // start, 2 at each sentence's or line's start, 3 all lower case): each
    // character keeps its format and style, embedded objects stay.
    void ChangeCase(int mode);
    // The codes of the children in order; an embedded object's entry and
    // entries beyond the text are ignored. Each character whose code differs
    // is made again in its own format and style, then the block laid out.
    void SetCharCodes(const std::vector<BYTE>& codes);
    std::vector<BYTE> GetCharCodes() const;
    // A character of pasted rich text in its own font and attributes.
    void TypeCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline) override;
    // Selects count characters from index start (0-based). FALSE, with
    // nothing changed, when the text is too short or count is not positive.
    virtual BOOL SetSelection(int start, int count);

    // -- Caret, moves and selection (CTTBlock_Edit.cpp). --
    void RemoveCaret() override { m_caret.Hide(); }
    // Shown unless a selection is active.
    void ShowCaret() override;
    void CaretToggle() { m_caret.XorDraw(nullptr); }
    // While editing, the caret follows the block's place on the view.
    void MoveCaret(int x, int y, int scrollX, int scrollY, double zoom);
    void GetCaretDeviceRect(RECT* pRect) override { m_caret.GetDeviceRect(pRect); }
    // Points in page coordinates: the block is where it was last drawn.
    void PlaceCaretAtPoint(int x, int y) override;
    void SelectToPoint(int x, int y) override;
    BOOL IsPointInSelection(int x, int y) override;
    // The nearest child's index and the selected count a drop there
    // carries; points in block coordinates.
    void GetDropPosition(int out[2], int x, int y);
    void ClearSelection() override;
    void SelectWord() override;
    void SelectSentence() override;
    void SelectParagraph() override;
    void SelectAll() override;
    void CaretFrameStart(UINT) override;
    void CaretLineStart(UINT) override;
    void CaretFrameEnd(UINT) override;
    void CaretLineEnd(UINT) override;
    void CaretRight(UINT nRepCnt, UINT) override;
    void CaretWordRight(UINT, UINT) override;
    void CaretLeft(UINT nRepCnt, UINT) override;
    void CaretWordLeft(UINT, UINT) override;
    void CaretDown(UINT, UINT) override;
    void CaretParagraphDown(UINT, UINT) override;
    void CaretUp(UINT, UINT) override;
    void CaretParagraphUp(UINT, UINT) override;
    // 0 LF, 1 CR, 2 space, 3 word character, 4 other.
    static int GetCharClass(int code);
    // The typing format and colours of the character before the caret.
    void TakeFormatAtCaret();
    // The selected codes (no end marker) with clones of their children;
    // -1 without a selection.
    int GetSelectedText(CString& text, std::vector<CDraw*>* pObjects);
    // out[0] the selected children, out[1] the first one's index; without a
    // selection 0 and the insertion point's index (its child still listed).
    void GetSelectedChars(int out[2], std::vector<CDraw*>* pObjects);
    // Carriage returns among the first n line breaks.
    int CountParaBreaks(int n) const;
    // The rectangles of the children from `from` up to `to` (or the end), at
    // their offsets, united with *pOut.
    void UniteChildRects(POSITION from, POSITION to, RECT* pOut);
    // Faces of the characters (flag 2); line breaks, tabs and the end marker
    // only while a 3.x save writes (flag 0x20).
    void CollectFonts(CListUsedFonts* pList) override;
    // The highlight of the character at the insertion point; a tab's box
    // reaches its stop with bTabCell.
    void InvalidateCharAtCaret(BOOL bTabCell);
    // The layout point of line n's first child through m_PreTransform.
    CPoint GetLineOrigin(int line) const;
    int CountLineBreaksBefore(POSITION pos) const;

    // -- Typing and deleting (CTTBlock_Typing.cpp). --
    UINT GetTypingCodePage() override;
    void TypeCharacter(BYTE ch, UINT nRepCnt) override;
    // Deletes the selection, else the character at the insertion point;
    // bCaret: the caller stepped back over it (Backspace).
    void DeleteKey(int bCaret) override;
    // Backspace nCount times.
    void DeleteChars(UINT nCount, UINT) override;
    // Whole block when not editing (by mask bits: 1 bold, 2 face, 4 italic,
    // 8 size, 16 underline), else the typing format.
    void SetSelectionCharFormat(BOOL bold, int italic, int underline, const CFontCaract* pFont, double size,
                                double baseSize, UINT mask);
    int SetAlignment(int alignment) override;
    // Embedded blocks (merge fields given their values) become characters
    // of this block in their own format; a CR among them goes in once.
    void FlattenEmbeddedBlocks();
    // The characters of an older document's block: bytes up to a 0, in the
    // typing format, before the insertion point. Too long a run without its
    // 0 is a damaged file.
    void ReadOldChars(CArchive& ar);
    void GetTypingColors(COLORREF& text, COLORREF& highlight, COLORREF& third) override;

    // -- Deformation (CTTBlock_Deform.cpp). --
    // Creates the deformation of a type code (32865 to 32873), fitted to the
    // text bounds and set from the handles or its defaults; an unknown code,
    // or a path list without its sentinel, changes nothing. A block that has
    // a deformation only refits it.
    void SetDeformation(int typeCode, const POINT* handles);
    // Bends every child through the deformation; bRecord adds the kind-10
    // element. Follows a layout pass: the offsets are mapped in place.
    void ApplyDeformation(BOOL bRecord);
    // After a layout pass: the deformation fitted to the new text bounds and
    // applied again without recording. Nothing without a deformation.
    void RefitDeformation();
    // An embedded block takes its parent's deformation at its offset (x, y);
    // null takes its own off.
    void FollowDeformation(const CTransfoSpes* pDef, int x, int y, BOOL bRecord);
    // Puts the characters back on their undeformed outlines, removes the
    // newest kind-10 element, deletes the deformation and lays the block out
    // again along every transformation applied to it.
    void RemoveDeformation();
    // Replace the deformation by a text on a circle, or a path copied from a
    // curve object, fitted to the text bounds.
    void SetCircleDeformation(int radius, int flags, int mode, double start, double end);
    void SetCurveDeformation(CDraw* pCurve, int value, int flags);
    int GetDeformationHandles(POINT* out) const;
    void SetDeformationHandles(POINT* handles);
    // Whether the deformation lets a handle be put at device point (x, y)
    // at the zoom, the block lying at (ox, oy) in the view's document
    // units: a click (dragging FALSE, index 0) or a drag of handle index.
    // FALSE without a deformation.
    BOOL HitTestDeformationHandle(int x, int y, double zoom, int ox, int oy, BOOL dragging, int index);
    // The middle of what the user sees of the block's page (its current
    // label; on a folded card the panel holding `near`), in the block's
    // frame; (0, 0) off a page.
    CPoint GetVisibleCentre(POINT near);
    // The sixteen handles of predefined envelope index (0 to 19) for this
    // text, in the block's offset frame.
    void GetPresetShapeHandles(POINT* out, int index);
    // The same shape in ninths of the text box, for the aspect r (the
    // width-to-height ratio, truncated).
    static void GetPresetShapeGrid(int index, int r, POINT* ninths);
    // The guides and handles of the deformation mode, inverted on the view:
    // twice leaves the picture as it was. (dx, dy): the block on the page.
    void DrawDeformationHandles(CDC* pDC, double zoom, int dx, int dy);
    // The document rectangle the guides and handles cover.
    RECT* GetDeformationHandlesRgn(RECT* pOut);

    // -- Transformation (CTTBlock_Transform.cpp). --
    // bAboutCentre also moves the caret, origin and insertion points; with
    // a deformation the operation goes after it (m_PostTransform).
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    // Laid out again, the list replayed up to the deformation, the
    // deformation refitted and applied, then the rest of the list.
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    // Replaces every character by text, in the typing format; a first
    // character with a look of its own passes it to the new first one, and
    // a deformation is fitted to the new text. Escapes: backslash n a
    // carriage return, backslash t a tab, backslash [face] the next
    // character in that face of the font list (an unknown face or a missing
    // "]" is inserted as it stands). bLiteral takes every backslash as it
    // is; CR, LF and tab still act. On a path or with "K" in the name a
    // break becomes a space.
    virtual void SetText(const CString& text, BOOL bLiteral = FALSE);

    // The text from the calendar tag of the name, the first found of "TTY",
    // "TTM" (with "TTMY" and "_SP1"), "TTS", "TTJ", "TTD". value: the month
    // (0-11) for "TTM", the day of the year (from 1) for "TTS" and "TTD".
    void FillCalendarTags(int, int year, int value) override;
    // The text from the day-name template after the name's "@".
    void FillDayName(int day, int weekday);
    // The day of the month and the month (0-11) of a day of the year.
    static void SplitDayOfYear(int year, int dayOfYear, int* pDay, int* pMonth);

    // A merge reference (a name starting with 0xB5) takes the value its
    // template gives for the record; other blocks pass the source to their
    // merge fields and are laid out again.
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions) override;
    // A merge reference takes the document's current record (TRUE when it
    // then holds a character); other blocks ask their merge fields and are
    // laid out and repainted when one changed.
    BOOL UpdateFields() override;
    // The value of a merge-reference name for the current record of pSource,
    // with its line breaks (none, "L2@", "L3@").
    static CString EvaluateMergeName(const CString& name, const CMergeDataSource* pSource);

    // -- Text positions: positions of the record list. --
    POSITION FirstTextPos() const;
    POSITION LastTextPos() const;
    void NextTextPos(POSITION& pos) const;
    void PrevTextPos(POSITION& pos) const;
    // n children from the first; null when the text is shorter.
    POSITION GetPositionAt(int n, BOOL bMakeCaret = FALSE);
    int GetIndexOf(POSITION pos) const;
    CDraw* GetChildAtPos(POSITION pos) const { return pos ? m_records.GetAt(pos).pChild : nullptr; }
    // 15 for an embedded block.
    int GetCodeAt(POSITION pos) const;
    // The caret offset and vector of the child at pos.
    void GetCaretGeometryAt(POSITION pos, POINT* pOffset, POINT* pVector) const;
    CPoint GetLayoutPointAt(POSITION pos) const { return m_records.GetAt(pos).untransformed; }
    CPoint GetOffsetAt(POSITION pos) const { return m_records.GetAt(pos).current; }
    BOOL IsCaretAtStart() const { return m_posCaret == FirstTextPos(); }
    BOOL IsCaretAtEnd() const { return m_posCaret == LastTextPos(); }
    // The selection runs from the first character to the last.
    BOOL SelectionCoversAll() const;

    // -- Layout (CTTBlock_Layout.cpp). --
    // Bit 0 skips the alignment pass; any flag lays out an empty block too.
    void RecalcLayout(int flags);
    void GetSpacing(int* paraSpacing, int* charSpacing, int* lineSpacing, int* tabStep) const;
    // Descenders left out; raw: in the layout frame, else through
    // m_PreTransform about the centre and moved to the origin.
    void GetTextBounds(RECT* pOut, BOOL raw);
    // The full cells of the children at their layout points.
    RECT* GetTextBox(RECT* pOut);
    void AlignLines();
    // Records the layout point and the offset of the child being placed at
    // the pen (x, y).
    void RecordChildPoints(int x, int y);
    // Back through the transformations recorded before the deformation.
    void UnmapVector(POINT* v) const;
    // The first child of pos's line and its end (CR, LF or end marker);
    // answers the line's characters plus one.
    int GetLineBounds(POSITION* pLineStart, POSITION* pLineEnd, POSITION pos) const;
    // Moves the pen to the next tab stop: the movement and the distance from
    // the line's reference.
    void AdvanceTab(POINT* pAdvance, POINT* pToStop);
    // The shift that brings the child after a tab to its stop.
    void GetTabShift(POINT tabPoint, POSITION pos, POINT* pShift) const;
    // Moves the rest of the line from `from` (backward on right-aligned text).
    void ShiftLine(int dx, int dy, POSITION from);
    void UpdateTypingMetrics();
    // The largest height and descent on the line from start; a null start
    // walks from the first child.
    int GetLineHeight(POSITION start, POSITION stop) const;
    int GetLineDescent(POSITION start, POSITION stop) const;
    void PlaceChar(CTTChar* pChar);
    void PlaceEmbedded(CTTBlock* pBlock);

    // -- Lines of word-wrapped text (CTTBlock_WrapLines.cpp). --
    // Places the line holding pos so that its reference point (by the
    // alignment) lands on (x, y), relative to the block origin; a justified
    // line ended by a soft break is stretched over its spaces. carry moves
    // by the same shift when moveCarry is set.
    void AlignWrappedLine(POSITION pos, int x, int y, POINT* pCarry, BOOL moveCarry);
    // Moves the children from `from` to `to` inclusive by -(dx, dy), their
    // layout points by the same vector taken back through the list.
    void ShiftRange(POSITION from, POSITION to, int dx, int dy);
    // Spaces (code 32) from `from` to `to` inclusive.
    int CountSpaces(POSITION from, POSITION to) const;
    // From the first space at or after `from` (or the end marker): the
    // offset of the child after it minus the space's own.
    void GetSpaceAdvance(POINT* pOut, POSITION from) const;
    // Moves the children after each space of the line by (dx, dy) more than
    // those before it; the line's end takes the last moved offset.
    void SpreadSpaces(POSITION from, POSITION to, int dx, int dy, POSITION caret);

    // -- Typing format. --
    void GetCaretCharFormat(CString& face, double& size, BOOL& bold, BOOL& italic, BOOL& underline,
                            BYTE& charSet);
    void SetTypingFormat(const CString& face, double size, BOOL bold, BOOL italic, BOOL underline,
                         BYTE charSet);

    // -- Drawing helpers (CTTBlock_Draw.cpp). --
    BOOL AnyCharInClip(int x, int y, const RECT& clip);
    // XOR-fills the box moved by (dx, dy) at the last drawing place, on the
    // active view without a device context. Twice restores the picture.
    void DrawHighlightQuad(const POINT* pts, int dx, int dy, CDC* pDC);
    // The selection feedback again, in the active view where last drawn.
    void RedrawTracker(int flag);
    // Fills the boxes of the selected characters; an embedded field shows
    // its whole box, or on a deformed block each of its characters.
    void InvalidateSelection(CDC* pDC) override;
    // The highlight of the child at pos (a tab's box reaching its stop
    // with bTabCell), inverted.
    void HighlightChild(POSITION pos, BOOL bTabCell, CDC* pDC);
    // on: every child selected, forward; off: no selection. Answers on.
    BOOL SetSelectAll(BOOL on);

    // The layout, transformation, format and deformation state of src;
    // leaves the copy out of editing, without a selection.
    void CopyState(const CTTBlock& src);

    // Fields, in their order.
    BOOL m_bUpright = TRUE;
    CPoint m_ptOrigin;
    CTTCaret m_caret;
    int m_nLastLine = 0; // carriage returns and line feeds
    int m_nAlignment = 1; // 0 right, 1 left, 2 justified, 3 centred, 4 vertical
    int m_nParaSpacing = 0;
    int m_nCharSpacing = 0; // percent
    int m_nLineSpacing = 0; // percent
    int m_nTabStep = 0;
    CTransfoSpes* m_pDeformation = nullptr; // owned
    CTransformator m_PreTransform;
    CTransformator m_PostTransform;
    BOOL m_bLiveUpdate = FALSE;
    BOOL m_bShowTracker = TRUE;
    LOGFONT m_lfTyping{};
    double m_dTypingSize = 0.0;
    double m_dTypingBaseSize = 0.0;
    int m_nTypingDescent = 0;
    int m_nTypingLineHeight = 0;
    POSITION m_posCaret = nullptr;
    int m_nCaretLine = 0;
    BOOL m_bSelForward = FALSE;
    int m_nSelCount = 0;
    POSITION m_posSelStart = nullptr;
    POSITION m_posSelEnd = nullptr;
    int m_nWrapWidth = 0;
    int m_nAnchorLine = 0;
    CPoint m_ptScrollOrigin;
    double m_dZoom = 1.0;
    CPoint m_ptDrawOrigin;
    POINT m_ptTypingSize[2] = {};

protected:
    // Reading (CTTBlock_Archive.cpp).
    void StoreBlock(CArchive& ar);
    void LoadBlock(CArchive& ar);
    void LoadOldBlock(CArchive& ar);
    void ResetForLoad();
    // The type code and record; an unknown code is damage.
    void ReadDeformation(CArchive& ar, int version);
    void ReadTypingRecord(CArchive& ar, bool current);
    // The end marker of a compact block, measured with the typing font.
    void CreateLoadedEndMarker(CPoint at);
    void CheckLoadedChildren(CArchive& ar);
    void ResetEditingAfterLoad();
    void MapTypingSize();
    void FinishLoad();
    void RecountLines();
    void TakeTypingFormatFromText();
    void RelayoutAfterLoad();
    void AttachDeformationCopies();
    void FoldOldScales(bool full);

    // Child box for the bounds: see RecalcBounds.
    CRect ChildBoundsBox(CDraw* pChild);
    // Linear part of m_PreTransform.
    CPoint MapLinear(CPoint v) const;
    void UndeformChildren();
    // The first child's layout point through the linear part of m_PreTransform.
    CPoint FirstLayoutPointMapped() const;
    // The effective size of the end marker.
    double EndMarkerSize() const;
    void TakeFormatFrom(CDraw* pChild);
    // The step at a CR or LF during layout.
    void BreakLine(BYTE code);
    // Lines of the alignment pass.
    void AlignLine(POSITION first, POSITION end);
    void JustifyLines();
    void StackVertically();
    void SetCaretFromInsertionPoint();

    // Editing walks (CTTBlock_Edit.cpp).
    struct Cursor;
    int ScanWordForward(Cursor& c) const;
    int ScanWordBackward(Cursor& c) const;
    int ScanParagraphForward(Cursor& c) const;
    int ScanParagraphBackward(Cursor& c) const;
    // A move: the caret hidden, the selection cleared or its anchor found;
    // then the selection extended by the characters passed.
    POSITION BeginMove();
    void EndMove(POSITION anchor, int passed);
    void RunMove(const std::function<void(Cursor&)>& walk);
    void MoveToAdjacentLine(bool down);
    // A forward selection of count characters from first, the caret after.
    void SelectRange(POSITION first, int firstLine, POSITION caret, int caretLine, int count);
    // By |dx| + |dy|, the first of equal distances.
    POSITION NearestChild(CPoint p, int* pIndex) const;

    // Editing the children (CTTBlock_Typing.cpp).
    class GradientAnchor;
    void InsertChildBefore(POSITION at, CDraw* pChild, CPoint layout, CPoint offset);
    void DeleteChildAt(POSITION pos);
    // Laid out again, with the deformation refitted; the caret follows.
    void Relayout();
    // A character of the typing format, measured with the typing font.
    // pAdvance: the advance the layout gives it.
    CTTChar* NewTypedChar(BYTE code, int* pAdvance);
    // The layout points and offsets from `from` to the end, dy lower.
    void MoveTextDown(POSITION from, int dy);
    // Inserts before the insertion point and lays the block out.
    void InsertTyped(BYTE code);
    void NotifySelectionReplaced();
    // The end marker of a block never built, in the typing format.
    void EnsureEndMarker();
    void SetTypingFace(const CFontCaract& font);
    void ApplySizeToSelection(double size);
};
