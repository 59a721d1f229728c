#pragma once
// CNewBlock: the story of a text frame: its paragraphs with their
// attribute runs, the layout of its characters into one frame per linked
// text frame, the caret, the selection and the attributes of the character
// typed next.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "text/CText.h"
#include "text/layout/CBlock.h"
#include "text/story/CCharAttr.h"
#include "text/story/CParAttr.h"
#include "text/story/CParagraph.h"
#include "text/story/CSavedText.h"
#include "text/story/CTextPos.h"
#include "text/story/Vector.h"

#include <memory>
#include <vector>

class CArchive;
class CDC;
class CDraw;
class CListUsedFonts;
class CRect;
class CTextRect;
class CFontCaract;

class CNewBlock : public CObject, public CText, public std::enable_shared_from_this<CNewBlock> {
    DECLARE_SERIAL(CNewBlock)

public:
    // No paragraph and no frame (before loading).
    CNewBlock();
    // One frame shown by pOwner, no paragraph until InitEmptyText.
    explicit CNewBlock(CTextRect* pOwner);
    ~CNewBlock() override;
    CNewBlock(const CNewBlock&) = delete;
    CNewBlock& operator=(const CNewBlock&) = delete;

    // A copy owned by the caller: with n = -1 the whole story (its frames
    // keep their owners until the copies take them), else the text from
    // frame n on as the one frame of pOwner, not laid out.
    CNewBlock* Clone(int n, CTextRect* pOwner) const;
    // Every frame's owner (frames beyond the count are left alone).
    void SetFrameOwner(unsigned n, CTextRect* pOwner);
    CTextRect* GetFrameOwner(unsigned n) const { return n < m_frameCount ? m_frames[n]->m_owner : nullptr; }

    // -- CText. --
    // Takes the selection away from the view; the ends meet at the caret.
    void ClearSelection() override;
    // The selection, else the character at the caret (beeps at the end).
    void DeleteKey(int flags) override;
    // The word (with its trailing spaces), sentence or paragraph at the caret.
    void SelectWord() override;
    void SelectSentence() override;
    void SelectParagraph() override;
    // Moves the selection's moving end to the point of the caret's frame.
    void SelectToPoint(int x, int y) override { SelectToPoint(x, y, m_caret.m_frame); }
    void SelectToPoint(int x, int y, unsigned frame);
    // The run attributes of the selection (mask bits of CCharAttr); the
    // face keeps the typing attributes' character set.
    void SetBold(BOOL bBold) override;
    void SetItalic(BOOL bItalic) override;
    void SetUnderline(BOOL bUnderline) override;
    void SetFaceName(const CString& face) override;
    void GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline, int& alignment,
                       int& charSet) override;
    void SetCharset(int, int) override {}

    // The caret moves; an extending move moves the selection's moving end
    // and keeps the anchor.
    enum CaretMove : int {
        kFrameStart, kLineStart, kFrameEnd, kLineEnd, kRight, kWordRight, kLeft, kWordLeft,
        kDown, kParagraphDown, kUp, kParagraphUp, kPageUp, kPageDown,
    };
    virtual void MoveCaret(int move, UINT count, BOOL bExtend);
    // The caret over the rest of its word and the blanks after it.
    void CaretToWordEnd();
    // The caret back to the first character of the run of its class.
    void CaretToWordStart();
    BYTE GetCharAtCaret() const;
    // Letters, digits, the apostrophe and the field characters 15 and 30.
    static BOOL IsWordChar(BYTE ch);
    // The word at pos for hyphenation, in the hyphenation's code page;
    // answers the characters from the word's start to pos (0 for a word
    // of 255 characters or more, whose text is then empty).
    int GetWordAt(const CTextPos& pos, CString& word, BOOL bAtWordStart);
    // Whether the point of frame n lies on the selected characters.
    BOOL IsPointInSelection(int x, int y, unsigned frame);

    // -- Typing and deleting. --
    // The advance of ch in the run attributes attr, in document units.
    int MeasureChar(BYTE ch, const CCharAttr& attr) const;
    // Measures the n cells from pos in attr; pos ends after them.
    void MeasureRun(const CCharAttr& attr, unsigned n, CTextPos& pos);
    // Measures every cell from start up to end (not included), run by run.
    void MeasureRange(CTextPos start, CTextPos end);
    // Inserts ch at the caret in the typing attributes; with bRelayout the
    // story is laid out again and the caret placed.
    void InsertChar(BYTE ch, BOOL bRelayout);
    void InsertChar(BYTE ch, int, int, int, int, int, double, int) override { InsertChar(ch, TRUE); }
    // 9, 10, 11 and 160 are typed, 13 splits the paragraph, others do nothing.
    void InsertControlChar(BYTE ch) override;
    // A field character of code in a run of its own whose extra is value.
    void InsertField(int value, BYTE code, BOOL bRelayout);
    void InsertCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline);
    // Text from outside the program (merge values, titles, the clipboard)
    // at the caret: CR LF, a lone CR and a lone LF end a paragraph, a tab
    // stays, other codes below 32 are dropped (no forged field or cell).
    // A replacement text (bReplacement) keeps line breaks (11) and skips
    // every LF, a CR alone ending a paragraph. Answers the characters
    // inserted, a paragraph end counting one.
    unsigned InsertOutsideText(const CString& text, BOOL bRelayout, BOOL bReplacement = FALSE);
    // Ends the caret's paragraph at the caret (Enter).
    void SplitParagraph(BOOL bRelayout);
    // Backspace: count characters before the caret, or the selection.
    void DeleteChars(unsigned count);

    // One empty paragraph of the typing attributes, frame 0 holding its end
    // mark, the caret on it. Other frames are emptied.
    void InitEmptyText();

    // One frame holding one line of one cell.
    BOOL IsEmpty() const;
    // A frame beyond the story's frames counts as empty and has no owner:
    // the frame slots past the count hold no frame.
    BOOL IsFrameEmpty(unsigned n) const { return n >= m_frameCount || m_frames[n]->m_lineCount == 0; }
    BOOL HasSingleFilledFrame(unsigned n) const { return m_frameCount == 1 && !IsFrameEmpty(n); }
    CTextRect* GetNextFrameOwner(unsigned n) const { return n + 1 < m_frameCount ? m_frames[n + 1]->m_owner : nullptr; }
    CTextRect* GetPreviousFrameOwner(unsigned n) const
    {
        return n > 0 && n - 1 < m_frameCount ? m_frames[n - 1]->m_owner : nullptr;
    }
    // -- Calendar templates. --
    // Fills the placeholders ("A" year, "M" month, "j"/"J" day names, "d"
    // day numbers, "S" week title) for month (0-11) of year, the grid's
    // first column being weekday firstWeekday (1 Sunday .. 7 Saturday); the
    // tags of the frame's name choose the layout ("BTS" a week whose first
    // day is day month of the year, "_SP1"/"_SP2" lists, "_DEBUT" no leading
    // cells, "_JIN2"/"_JTOT" and "_JMIN"/"_JMAX" the day names). The page
    // places the objects named "CMD" and "WE_V" or "WE_H" over the grid.
    void FillCalendarTags(int firstWeekday, int year, int month, const CString& tags);
    static int DaysInMonth(int year, int month);

    // -- HTML. --
    // Appends the story as HTML, lengths in pixels by scale (pixels per
    // document unit): mode 0 the fixed layout (lines broken as laid out),
    // 1 the flowing layout, larger the text alone without paragraph style.
    // Lines below their frame are left out; texts and links are escaped,
    // and links go only to web and mail addresses.
    void ExportHtml(CString& out, double scale, int mode);
    // 1 when a web or mail address starts at pos: end after it, tag the
    // anchor's opening tag; else 0.
    int DetectLink(const CTextPos& pos, CTextPos& end, CString& tag) const;

    // -- Linked frames. --
    // Appends the whole story of pOther, the first frame of its own chain,
    // behind this story's last frame and lays the text out from there on.
    // The emptied story stays with pOther as its saved story.
    void ConnectFrame(CTextRect* pOther);
    // Cuts the chain after frame n: the later frames show a new empty story
    // in this story's typing look (the saved story of frame n + 1's text
    // frame when it has one); their text stays here.
    void DisconnectFrame(unsigned n);
    // The caret at the first position of frame n and TRUE; when frame n
    // holds no line, at the last position of the last filled frame before
    // it and FALSE.
    BOOL CaretToFrameStart(unsigned n);

    // The size of frame n after its text frame was resized; n beyond the
    // frames changes nothing.
    void SetFrameSize(unsigned n, int width, int height);
    void ResetLineBottom(unsigned frame, unsigned line)
    {
        if (frame < m_frameCount && line < m_frames[frame]->m_lineCount)
            m_frames[frame]->m_lines[line]->m_bottom = 0;
    }
    void MergeAllRuns();
    BOOL IsAllSelected() const { return m_selectAll; }
    void SetSelectionActive(BOOL bActive) { m_bSelectionActive = bActive; }
    BOOL IsSelectionActive() const { return m_bSelectionActive; }
    int GetParagraphCount() const { return int(m_paragraphCount); }
    // The end mark of the last paragraph.
    void GetEndPos(CTextPos& pos);

    // The offset inside its paragraph of the cell at (frame, line, column).
    unsigned GetParagraphOffset(unsigned frame, unsigned line, unsigned column, unsigned paragraph) const;
    // The height of the text laid out in frame n (0 for none).
    int GetParagraphHeight(unsigned n) const;
    // The width the first frame's text takes: its widest line, or with bSum
    // the sum of its lines' widths (the text on one line).
    int GetTextWidth(BOOL bSum) const;
    // The same width for frame n of the story; 0 for a frame it lacks.
    int GetFrameTextWidth(BOOL bSum, int frame) const;
    // The typing attributes of a new text (flags cleared), the caret at the
    // bottom of a first line of that size.
    void SetBaseFormat(COLORREF color, COLORREF highlightColor, const LOGFONT& logFont, int language, int flag2,
                       BOOL highlight);

    // -- Layout. --
    // Lays the text out from `from` to where it stops changing, then puts
    // the caret and the selection ends in step with the new lines.
    void Reflow(CTextPos from);
    // Lays the whole text out from its first character, every line.
    void ReflowAll();
    // While a hold stands, a layout an edit asks for only comes due: a run
    // of edits (a record's merge fields replaced one after another) is laid
    // out once, from the first character, when the last hold ends.
    void HoldLayout() { ++m_layoutHolds; }
    void ReleaseLayout();
    // The attributes of the run holding pos.
    const CCharAttr& GetCharAttrAt(const CTextPos& pos) const;
    // A text frame left its page: its lines join the frame before (or
    // after) it and the later frames are renumbered. 1 when the story has
    // one frame only (nothing changes), else 0.
    int RemoveFrame(unsigned n);
    // The inverse: a frame for pOwner at the index it still holds.
    void RestoreFrame(CTextRect* pOwner);
    // Draws frame n's text, and its selection unless printing.
    void DrawFrame(unsigned n, int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, const CRect& clip,
                   int flags, int value, int mode);
    // One character format over the text (the caret's paragraph only with
    // bCaretParagraph); end marks may differ.
    BOOL HasUniformFormat(BOOL bCaretParagraph);
    // Adds the faces of the text (1), of bullets (4) and of number labels (8).
    void CollectUsedFonts(CListUsedFonts& list);

    // -- The typing attributes and the caret. --
    // Places the caret mark and takes the typing attributes from the text.
    void UpdateCaret();
    // Takes the typing attributes from the text, the paragraph's from the
    // caret's, without placing the caret. bKeepPending: character attributes
    // waiting at a bare caret (a format chosen before typing) stay.
    void GetParAttrAtSelection(BOOL bKeepPending = FALSE);
    // The caret mark from the caret's cell, told to the frame that shows it.
    void PlaceCaret(int height);
    // The rectangle the caret would have at (x, y) of frame n; the caret
    // stays where it is.
    void GetCaretRectAtPoint(CRect& rc, int x, int y, unsigned frame);
    void GetTypingAttributes(const char*& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                             int& alignment, int& charSet, int& flags) const;
    // The CCharAttr change bits of the fields in which font and flags
    // differ from the typing attributes.
    int CompareWithTypingAttributes(const LOGFONT& font, int flags) const;
    // A copy of the typing attributes, owned by the caller, while they wait
    // to be typed; else null.
    CCharAttr* GetPendingCharAttr() const;
    void SetPendingCharAttr(const CCharAttr& attr);
    void SetTypingCharAttr(const CCharAttr& attr);
    void SetPendingColor(COLORREF color);
    void SetPendingFont(BOOL bold, BOOL italic, BOOL underline, const CFontCaract& font, int height, int flag2,
                        const int* pFlags);
    // Answers the typing attributes as they were, then takes the face.
    CCharAttr SetTypingFace(const CFontCaract& font);
    void SetTypingDefaultTab(int spacing) { m_typingParAttr.m_defaultTab = spacing; }
    // The paragraphs of the selection (or the caret's) get the value; the
    // whole story is laid out again.
    int SetAlignment(int alignment) override;
    void SetParagraphDistances(int firstLineIndent, int leftIndent, int rightIndent, int spaceBefore,
                               int spaceAfter, int lineSpacing);
    // The character format over the selection (the typing attributes
    // without one); answers the change bits of the fields that vary.
    int GetSelectionCharAttr(CCharAttr& attr);

    // -- Character attribute changes. --
    // The fields of mask (CCharAttr::ChangeMask) over the selection, split
    // at its ends: without a selection nothing changes unless the caret is
    // on the story's end mark, whose run then changes alone. A hyphenation
    // change alone covers whole words. Bullets and numbers of paragraphs
    // covered whole follow a colour change when they had the colour of
    // their first letter. Runs are merged again; nothing is re-measured.
    void ApplyCharFormat(int mask, const CFontCaract* pFont, int bold, int underline, int italic, int height,
                         COLORREF color, COLORREF highlightColor, BOOL highlight, int flag2, int flags, int extra,
                         CString link);
    // The language (0-9) of the typing attributes and of the selection's
    // whole words.
    void SetLanguage(int language);
    // The whole text in the character set of a Windows language: runs in
    // the ANSI set take it, with their face's "Fonts" substitute ("Arial"
    // without one); the text is measured and laid out again.
    void ApplyLanguageCharset(int langId);
    // Every character measured again in its run's font, then laid out.
    void MeasureAndReflowAll();
    // Every run's size, and the typing size, moved by step points; the whole
    // story measured and laid out again. TRUE when a size is now below 4.
    BOOL AddToFontSizes(int step);
    // All sizes stepped by one point until the text of frame n's owner just
    // fits: up while it still fits (the last step taken back), down while it
    // overflows, at most 100 steps, stopping below 4 points and never taking
    // a size below 1. The total step.
    int FitTextSize(unsigned n);
    // Shrinks the sizes above minimum so that no hard line is wider than
    // its frame: mode 0 each too-wide paragraph by its own factor (less a
    // little), mode 1 every paragraph by the smallest factor; spacings
    // shrink in proportion. TRUE when a size changed.
    BOOL ShrinkToFit(int mode, int minimum);

    // -- The record in documents. --
    // Loading refuses more frames or paragraphs.
    static constexpr unsigned kMaxFrames = 4096;
    static constexpr unsigned kMaxParagraphs = 1u << 20;
    void Serialize(CArchive& ar) override;
    // Writes the record (runs merged first).
    void Store(CArchive& ar);
    // Reads the record into a story made by the default constructor; a
    // record whose runs, cells and lines disagree is a damaged one.
    void Load(CArchive& ar);
    // Whether every frame's owner has its frame's index and is pReader (the
    // frame that read the story) or a frame waiting for this story.
    BOOL CheckOwners(const CTextRect* pReader) const;
    // Later frames of a chain read inside the story's record belong to the
    // story until their page or group takes them (TRUE when pOwner was one).
    BOOL TakeUnplacedOwner(const CTextRect* pOwner);
    void DeleteUnplacedOwners();
    const std::vector<CTextRect*>& GetUnplacedOwners() const { return m_unplacedOwners; }
    // A face of the record read was not installed: the text waits to be
    // laid out again in the substitute.
    BOOL m_bFontsSubstituted = FALSE;
    // Set by a layout that lowered a paragraph's sizes to keep it on one
    // line (frames fitted while merge values show).
    BOOL m_bLinesFitted = FALSE;

    // -- Plain text and fields. --
    // Replaces the whole text with plain text ('\r' and "\r\n" end
    // paragraphs) in the look of the first character, one line per
    // paragraph in frame 0.
    void SetPlainText(const CString& text);
    // The current text of a field character from its code and its run's
    // parameter (m_extra): merge fields (15) from the document's data
    // source, "<?>" when it has no such value; table computations (20 to
    // 26) from the table that holds frame 0's text frame as a cell;
    // document values (29) from that frame's document; counters (30).
    // Empty for other codes.
    void GetFieldText(BYTE ch, const CCharAttr& attr, CString& text) const;
    static bool IsFieldCode(BYTE ch) { return ch == 15 || (ch >= 20 && ch <= 26) || ch == 29 || ch == 30; }
    // The text as a string up to the final end mark: tabs and optional
    // hyphens left out, line feeds as "\xA7", non-breaking spaces as
    // spaces, fields as their current text. Fields, line breaks and
    // paragraph ends then add, by mode: 0 "\xB6"; 1 their code; 2 a space
    // and their code.
    void GetPlainText(CString& text, int mode) const;
    // Measures the merge fields again for the current record; FALSE when
    // there is none. A frame named "\xB5...NNN!@..." (three digits) sets
    // every run to NNN points, clamped to 1-999.
    BOOL UpdateFields();
    // Replaces the next occurrence of find from pos on (case counts) by
    // replacement, which takes the look of the match's first character;
    // a match of two looks gives the replacement's first character the
    // second one's look and the rest the first one's font with the second
    // one's colours. pos then stands after the replacement. FALSE, pos
    // unchanged, when find is not there.
    BOOL ReplaceText(const CString& find, const CString& replacement, CTextPos& pos);
    // The same for a match of length characters at found, known to be
    // there (as Find would give it): selected, then replaced.
    void ReplaceMatch(CTextPos found, unsigned length, const CString& replacement, CTextPos& pos);
    // Under a layout hold, the field character at found becomes value's
    // characters, each measured, the line's cells growing in place: what
    // ReplaceMatch leaves, runs included, without the selection, the caret
    // and the typing character after character. pos then stands after the
    // value. False, nothing changed, when the field is alone in its line,
    // or value is empty or holds a control character (ReplaceMatch deals
    // with those).
    bool ReplaceFieldInPlace(const CTextPos& found, const CString& value, CTextPos& pos);
    // The whole text replaced by text, each "<<name>>" naming a field of
    // the document's data source made a merge field (counted in the
    // document's merge-field uses); unknown names leave nothing.
    BOOL SetTextWithFieldNames(const CString& text);
    // Replaces the first occurrence of find by the merge fields and texts
    // of a field reference ("@@n>+\"text\"+@@m>"); the blanks before it go
    // with bRemoveBefore, else those after it when expression is empty.
    // FALSE when find is not there.
    BOOL ReplaceFieldReference(const CString& find, const CString& expression, BOOL bRemoveBefore);
    // The full-screen editor shows the text: the frames place no caret.
    static bool IsFullScreen();
    // Selects the whole text, with or without repainting it.
    void SelectAll(BOOL bRepaint);
    // The select-all placeholder: set, the whole text is selected; a second
    // call only clears the state.
    void ToggleSelectAll();
    // Every frame from start's to end's inverts the part of [start, end)
    // it shows (CBlock::DrawSelection); start comes first.
    void InvertRange(const CTextPos& start, const CTextPos& end, CDC* pDC);
    // Shows or takes away the active selection (unless updates are held).
    void InvalidateSelection(CDC* pDC);
    // Adds step to every counter field (letter counters, values below 1,
    // count down); FALSE when the story has none.
    BOOL StepCounters(int step);
    // Scales the font sizes of one paragraph by a factor, each to the
    // nearest whole point (at least 1), then measures the paragraph and
    // lays the story out again.
    virtual void ScaleParagraphFont(int paragraph, double factor);
    // The size a scaling gives: the nearest whole point (halves down),
    // between 1 and the largest size a record holds.
    static LONG ScaledFontSize(LONG size, double factor);

    // -- Stretches kept and put back, search. --
    // The position of the absolute character offset n (the end beyond it).
    CTextPos MakeTextPos(unsigned n);
    // The character of the cell at pos (laid out).
    BYTE GetCharAt(const CTextPos& pos) const;
    // Copies out the characters from start (included) to end (excluded).
    void SaveRange(const CTextPos& start, const CTextPos& end, CSavedText& saved);
    // Copies out what a deletion would remove: the selection, else the
    // character at the caret, or with bBackwards up to count characters
    // before it (never before the first). Answers the characters saved.
    unsigned SaveRange(CSavedText& saved, unsigned count, BOOL bBackwards);
    // Puts saved back at the caret, with its runs; each saved paragraph end
    // gives the paragraph after it its saved attributes, and with
    // bRestoreFirst the paragraph where the text went in gets the saved
    // first ones back. The caret ends after it, the typing attributes kept.
    void InsertSavedText(const CSavedText& saved, BOOL bRestoreFirst);
    // The whole text replaced by a copy of source's, runs and paragraph
    // attributes (labels) included.
    void CopyTextFrom(CNewBlock& source);
    // Moves (or with bCopy copies) the selected text, with its character
    // and paragraph attributes, to the caret of pDest's story, which may be
    // this one; the text there becomes the selection, a moved source is
    // deleted and a copied one left unselected. Answers keep, a position of
    // this story, where it stands afterwards.
    CTextPos MoveText(const CTextPos& keep, CTextRect* pDest, BOOL bCopy);
    // Selects [start, end) (the caret at end); an empty range only moves the caret.
    void SetSelection(const CTextPos& start, const CTextPos& end);
    // The next occurrence of pattern from pos on, paragraph ends compared
    // as 13 and the story's final end mark never matched; without
    // bMatchCase letters are compared upper-cased; with bWholeWord a match
    // must not touch a word character (IsWordChar) on either side. Found: the
    // match is selected, the caret after it, and pos holds its start; else pos
    // is unchanged and FALSE.
    BOOL Find(const CString& pattern, CTextPos& pos, BOOL bMatchCase, BOOL bWholeWord = FALSE);
    // The same from the caret on.
    BOOL Find(const CString& pattern, BOOL bMatchCase, BOOL bWholeWord = FALSE);
    // The characters from start up to end (excluded), 0-terminated; empty
    // unless start comes before end.
    std::unique_ptr<char[]> GetTextBetween(CTextPos start, CTextPos end);
    // Renumbers the paragraphs after p that continue p's list, from p's number on.
    void RenumberListAfter(unsigned p);
    // Numbers paragraphs a to b from start on, after a number label was
    // given to them; label is the one paragraph b had before. The items
    // that continued label (same list and indent, next numbers) follow on,
    // and a deeper level right after them goes on from the last earlier
    // item of its indent. Each further paragraph touched is appended to
    // changed, with its attributes as they were to saved.
    void RenumberList(unsigned a, unsigned b, const CIndent& label, int start, std::vector<unsigned>& changed,
                      std::vector<CParAttr>& saved);
    // Every cell of every frame in text order, one byte each: control and
    // field codes as they are, paragraph ends (the final one included) 13.
    CString GetText() const;
    // The selection for the clipboard: its characters (codes as they are),
    // one character object per character in its run's look (a field's
    // object holds its parameter in the plain-text flag) and a copy of the
    // attributes of each paragraph end, all the caller's. Answers the
    // number of characters; -1 without a selection.
    int CopySelection(CString& text, std::vector<CDraw*>& objects, std::vector<CParAttr*>& parAttrs);

    Vector<CParagraph*> m_paragraphs{5};
    unsigned m_paragraphCount = 0;
    CParAttr m_typingParAttr;
    CCharAttr m_typingCharAttr;
    BOOL m_typingChanged = FALSE;
    Vector<CBlock*> m_frames{3};
    unsigned m_frameCount = 0;
    CTextPos m_caret;
    CPoint m_caretPoint;
    CTextPos m_selectionAnchor;
    CTextPos m_selectionEnd;
    BOOL m_selectAll = FALSE;

    // What layout has done so far, for tests: calls of CBlock::Layout and
    // lines made.
    struct LayoutCounts {
        int frames = 0;
        int lines = 0;
    } m_layoutCounts;

private:
    std::vector<CTextRect*> m_unplacedOwners; // owned
    // ReplaceText once its match is selected.
    void ReplaceSelectedMatch(CTextPos found, unsigned length, const CString& replacement, CTextPos& pos);
    int m_layoutHolds = 0;
    bool m_layoutDue = false; // a layout was asked for under a hold
    void ApplySimpleChange(int mask, const CFontCaract* pFont, int bold, int underline, int italic);
    // start back to its word's start, end on to the next word's.
    void WidenToWords(CTextPos& start, CTextPos& end);
    // change(paragraph, its index, run) over runs s of start's paragraph to
    // e (not included) of end's.
    template <class Change>
    void ForEachRun(const CTextPos& start, const CTextPos& end, unsigned s, unsigned e, Change change);
    void DeleteParagraphs();
    // The caret on the last cell of frame's last line (the frame holds lines).
    void CaretToLastPosition(unsigned frame);
    void ReflowFrom(CTextPos from, bool mayStop);
    // pos onto the last character of the line before its line (in the
    // nearest earlier frame that holds lines); the story's start stays.
    void StepBackOneLine(CTextPos& pos) const;
    // Where a layout starts after a break character was typed or a
    // character removed at pos: the end of the line before pos's line, or
    // of the line before that when pos opens its line, since the word that
    // ended there began a line earlier and may now go up.
    CTextPos RelayoutStartBefore(CTextPos pos) const;
    // The source of the typing attributes: the first selected character,
    // else the one before the caret (the caret's own at offset 0).
    CTextPos TypingSource() const;
    // Paragraphs of the selection, or the caret's.
    void SelectedParagraphs(unsigned& first, unsigned& last) const;
    // How far Page Up and Page Down move the caret.
    int PageHeight() const;
    // Inverts the band between two positions, in text order.
    void InvertOrdered(const CTextPos& a, const CTextPos& b);
};

// A counter field's text: p > 0 in decimal; p <= 0 the letters of
// n = -64 - p (A for 1, Z for 26, AA for 27), empty when n <= 0.
CString CounterText(int p);
