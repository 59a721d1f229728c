// Typing into and deleting from a graphic-text block, its character formats
// and its alignment. A letter typed on a left- or right-aligned line moves
// only what it pushes; every other edit lays the block out again, so the
// lines, tabs, line counters and deformation follow the text.
#include "graphictext/CTTBlock.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "drawing/CClone.h"
#include "document/CAppState.h"
#include "graphictext/CTTChar.h"
#include "graphictext/CTTField.h"
#include "data/CMergeDataSource.h"
#include "document/CTavixDoc.h"
#include "graphictext/GtMath.h"
#include "graphictext/TypingFont.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CodePage.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "text/CFontCaract.h"

#include <cmath>
#include <functional>
#include <cstring>
#include <utility>

namespace {


} // namespace

// The block takes the child over and marks both of its places as known. The position passed in
// stays valid and now follows the new child, so callers reach the new one with PrevTextPos. The
// count is raised here because the record goes straight into m_records.
void CTTBlock::InsertChildBefore(POSITION at, CDraw* pChild, CPoint layout, CPoint offset)
{
    ChildRecord r;
    r.pChild = pChild;
    r.untransformed = layout;
    r.current = offset;
    r.hasUntransformed = r.hasCurrent = true;
    pChild->SetParent(this);
    m_records.InsertBefore(at, r);
    ++m_nChildCount;
}

// The child is fetched before its record goes and is deleted here. A caller walking the text must
// step to the next position before the call, as SetText and DeleteKey do.
void CTTBlock::DeleteChildAt(POSITION pos)
{
    CDraw* pChild = GetChildAtPos(pos);
    RemoveChildAt(pos);
    if (pos)
        m_records.RemoveAt(pos);
    delete pChild;
}

// The gradient point stays on the top-left corner when it was on it.
class CTTBlock::GradientAnchor {
public:
    // Must be made before an edit changes m_rect: the test uses the corner as it was, and the
    // destructor uses the corner as it has become.
    explicit GradientAnchor(CTTBlock& block) : m_block(block)
    {
        // The differences below start from 0LL, so points far apart cannot overflow an int. Both
        // axes must be within the tolerance.
        const CPoint g = block.m_settings.m_gradientPoint;
        m_bOn = std::llabs(0LL + g.x - block.m_rect.left) < 100000 && std::llabs(0LL + g.y - block.m_rect.top) < 100000;
    }
    ~GradientAnchor()
    {
        // Runs as the edit's scope ends, after its layout, so the point follows the corner the
        // block has then.
        if (m_bOn)
            m_block.m_settings.m_gradientPoint = m_block.m_rect.TopLeft();
    }

private:
    CTTBlock& m_block;
    bool m_bOn = false;
};

// Lays the whole block out after an edit. A deformed block is rebuilt from its recorded
// transformations, with the area marked dirty before and after because m_rect may change.
// m_posCaret must already point to a living child or the end marker, since the caret's line and
// place are worked out from it.
void CTTBlock::Relayout()
{
    if (m_pDeformation) {
        AddDirtyRect(m_rect);
        TransformGeometry(TRUE, TRUE);
        AddDirtyRect(m_rect);
    } else {
        RecalcLayout(2);
    }
    // The caret's line counted again: it may now stand on a line break.
    m_nCaretLine = CountLineBreaksBefore(m_posCaret);
    SetCaretFromInsertionPoint();
}

// Makes a character in the current typing format but does not insert it; the caller does that and
// so hands it to the block. Code 0 makes an end marker. As a side effect the typing line height
// and descent are refreshed, which later caret and layout work reads.
CTTChar* CTTBlock::NewTypedChar(BYTE code, int* pAdvance)
{
    // The measuring font is made at the base size; a block just read may
    // have none yet, and then the size stands for it.
    if (m_dTypingBaseSize <= 0.0)
        m_dTypingBaseSize = m_dTypingSize > 0.0 ? m_dTypingSize : 12.0;
    // Each size stands in for the other: with no base and a size of 18 both become 18, with
    // neither set both become 12.
    if (m_dTypingSize <= 0.0)
        m_dTypingSize = m_dTypingBaseSize;
    LOGFONT lf = m_lfTyping;
    // Measured at ten times the base size, so rounding to whole units costs less: base 12 asks for
    // 120. When no font can be made the widths stay zero and the earlier line metrics are kept.
    TypingFont font(lf, -int(10 * m_dTypingBaseSize));
    ABC abc{};
    if (font.IsValid()) {
        const TEXTMETRIC& tm = font.Metrics();
        m_nTypingLineHeight = int((tm.tmHeight + tm.tmExternalLeading) * kGtDocPerFontUnit);
        m_nTypingDescent = int(tm.tmDescent * kGtDocPerFontUnit);
        // Takes the tenfold measure back to the base size, rounded: an average width of 67 gives
        // 7.
        lf.lfWidth = int(tm.tmAveCharWidth / 10.0 + 0.5);
        abc = font.Widths(code);
    }
    // The advance as the layout pass takes it, spacing included.
    if (pAdvance)
        *pAdvance = GtClampInt(m_nCharSpacing * double(int(TypingFont::Advance(abc) * kGtDocPerFontUnit)) / 100.0);
    // The character's own font record carries the base size, not the tenfold height used for
    // measuring.
    lf.lfHeight = int(m_dTypingBaseSize);
    auto* pChar = new CTTChar;
    pChar->Create(code, lf, m_dTypingBaseSize, abc.abcA, int(abc.abcB), abc.abcC, m_nTypingDescent,
                  m_nTypingLineHeight, m_settings, m_groupTransform, m_PreTransform, &m_transforms, 1.0, 1,
                  CTTChar::Extrusion());
    return pChar;
}

// The one way typed characters, tabs and breaks enter the text. The character goes in before the
// insertion point; then the line is shifted in place, the whole block is laid out, or, with live
// updating off, nothing is placed yet. The end marker must exist, because the new character takes
// its first place from the child it goes in front of.
void CTTBlock::InsertTyped(BYTE code)
{
    GradientAnchor anchor(*this);
    m_caret.Hide();
    int advance = 0;
    CTTChar* pChar = NewTypedChar(code, &advance);
    // Without an insertion point the character goes before the end marker, so at the end of the
    // text.
    const POSITION at = m_posCaret ? m_posCaret : LastTextPos();
    // A letter on a left- or right-aligned line moves only its line (and,
    // when it makes a line below the first one higher, the lines from there
    // down); everything else lays the block out again.
    const bool inPlace = m_bLiveUpdate && !m_pDeformation && (m_nAlignment == 0 || m_nAlignment == 1) &&
                         code != 9 && !CTTBlock::IsBreakCode(code);
    int oldHeight = 0;
    // The height must be read before the insertion to tell afterwards whether the line grew. The
    // first line is left out, as its growth moves no other line here.
    if (inPlace && m_nCaretLine != 0) {
        POSITION start = nullptr, end = nullptr;
        GetLineBounds(&start, &end, at);
        oldHeight = GetLineHeight(start, end);
    }
    AddDirtyRect(m_rect);
    // The new character starts exactly where the child after it stands; the shift further down
    // makes the room.
    InsertChildBefore(at, pChar, GetLayoutPointAt(at), GetOffsetAt(at));
    if (!CTTBlock::IsBreakCode(code) && code != 9)
        pChar->EnsureOutline();
    if (HasExtrusion())
        pChar->BuildExtrusion(&m_extrusion);
    m_posCaret = at;
    if (!m_bLiveUpdate) {
        // Being built: the builder lays the block out once at the end.
    } else if (!inPlace) {
        Relayout();
    } else {
        // The advance is measured along an untransformed line; MapLinear turns it into the block's
        // own direction and scale, so a turned text is pushed along its line.
        const CPoint step = MapLinear(CPoint(advance, 0));
        POSITION added = at;
        // The insertion point still names the child that was there before, so one step back is the
        // new character.
        PrevTextPos(added);
        // With alignment 1 the shift starts at the child after the new character and goes forward
        // by the step. With alignment 0 it starts at the new character and goes back by the step.
        if (m_nAlignment == 1)
            ShiftLine(step.x, step.y, at);
        else
            ShiftLine(-step.x, -step.y, added);
        if (m_nCaretLine != 0) {
            POSITION start = nullptr, end = nullptr;
            GetLineBounds(&start, &end, at);
            // A line that grows from 400 to 550 moves itself and all that follows down by 150. A
            // line that did not grow moves nothing.
            if (const int grow = GetLineHeight(start, end) - oldHeight; grow > 0)
                MoveTextDown(start, grow);
        }
        RecalcBounds(0, 0, 1);
        AddDirtyRect(m_rect);
        SetCaretFromInsertionPoint();
    }
    // The caret was hidden at the start, so that it is not left drawn at its old place; it comes
    // back only while the block is being edited.
    if (m_bLiveUpdate && GetEditState())
        m_caret.Show();
}

void CTTBlock::MoveTextDown(POSITION from, int dy)
{
    // The layout point moves by the plain distance, the current offset by the same distance taken
    // through the transformation. Both must change together, or the next step that reads one of
    // them would undo the move.
    const CPoint step = MapLinear(CPoint(0, dy));
    for (POSITION pos = from; pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        r.untransformed.y += dy;
        r.current += step;
    }
}

// Keeps the rule the other methods build on: the text ends in a child with code 0. Insertions go
// before it, the caret at the end of the text stands on it, and deletions stop at it. A block that
// has children is left as it is.
void CTTBlock::EnsureEndMarker()
{
    if (GetChildCount() != 0)
        return;
    CTTChar* pEnd = NewTypedChar(0, nullptr);
    pEnd->SetParent(this);
    const POINT at = m_ptCaret;
    // The marker gets the same point as its offset and its layout place, so an empty block has its
    // caret at m_ptCaret.
    AddOffsetsTail(&at);
    AddChildTail(at.x, at.y, pEnd);
    m_posCaret = LastTextPos();
}

void CTTBlock::InsertChar(char ch)
{
    EnsureEndMarker();
    InsertChar(BYTE(ch), m_lfTyping.lfWeight >= 700, m_lfTyping.lfItalic, m_lfTyping.lfUnderline, m_dTypingSize,
               nullptr);
}

void CTTBlock::InsertChar(BYTE code, BOOL bold, BYTE italic, BYTE underline, double, const CFontCaract* pFont)
{
    // Code 0 belongs to the end marker; a second one inside the text would look like its end.
    if (code == 0)
        return;
    EnsureEndMarker();
    // Typing replaces a selection in live editing only. While text is built by the program, a
    // selection left over must not be deleted.
    if (m_bLiveUpdate && m_bSelectionActive) {
        NotifySelectionReplaced();
        DeleteKey(TRUE);
    }
    if (pFont)
        SetTypingFace(*pFont);
    // These values stay as the typing format, so what is typed next takes them too. NewTypedChar
    // reads them from m_lfTyping, so they must be set before InsertTyped.
    m_lfTyping.lfWeight = bold ? 700 : 400;
    m_lfTyping.lfItalic = italic;
    m_lfTyping.lfUnderline = underline;
    InsertTyped(code);
}

void CTTBlock::InsertLineBreak(BOOL bParagraph)
{
    EnsureEndMarker();
    // With alignment 4, or under a deformation that is no envelope, the text takes no breaks and
    // the call does nothing.
    if (m_nAlignment == 4 || (m_pDeformation && !m_pDeformation->IsEnvelope()))
        return;
    if (bParagraph && m_bLiveUpdate && m_bSelectionActive) {
        NotifySelectionReplaced();
        DeleteKey(TRUE);
    }
    // Two break codes are kept apart in the text: 13 for a paragraph and 10 for a line.
    InsertTyped(bParagraph ? 13 : 10);
}

void CTTBlock::InsertTab()
{
    EnsureEndMarker();
    if (m_nAlignment == 4)
        return;
    InsertTyped(9);
}

// Sends 13, 9 and 10 to their insertions; other control codes are dropped.
void CTTBlock::InsertControlChar(BYTE code)
{
    if (code == 0)
        return;
    if (code == 13)
        InsertLineBreak(TRUE);
    else if (code == 9)
        InsertTab();
    else if (code == 10 && (!m_pDeformation || m_pDeformation->IsEnvelope()))
        InsertTyped(10);
}

void CTTBlock::TypeCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline)
{
    // Bytes below 32 other than tab and the two breaks are ignored.
    if (ch == 13 || ch == 10 || ch == 9)
        InsertControlChar(ch);
    else if (ch >= 32)
        InsertChar(ch, bold, BYTE(italic), BYTE(underline), m_dZoom, &font);
}

// -- The whole text set by the program. --

namespace {

// The font list's charset of a face, by exact name; FALSE when the list
// lacks it.
bool TtSetTextFindFace(const CString& face, BYTE& charSet)
{
    CString entry;
    // The charset is passed to each lookup on the way, so it is meaningful only when the result is
    // true.
    for (int i = 0; AppState().GetFontListEntry(i, entry, charSet); ++i)
        if (entry == face)
            return true;
    return false;
}

} // namespace

// Replaces the whole text but keeps the block's look. The first character's format is noted, all
// but the end marker is deleted, the new text is typed in with live updating off, and the noted
// format goes back on the new first character. One layout follows, then the deformation. Unless
// bLiteral is set, backslash escapes are read. Afterwards the caret is at the end and live
// updating is on.
void CTTBlock::SetText(const CString& text, BOOL bLiteral)
{
    // InsertLineBreak and InsertTab refuse under alignment 4, so the text is built under alignment
    // 1 and the real value returns just before the layout.
    const int alignment = std::exchange(m_nAlignment, 1);
    m_bLiveUpdate = FALSE;
    EnsureEndMarker();
    // The first character's look, against the second child's (the end
    // marker when there is one character).
    int look = 0;
    const char* firstFace = nullptr;
    double firstSize = 0.0;
    BOOL firstBold = FALSE, firstItalic = FALSE, firstUnderline = FALSE;
    BYTE firstCharset = 0;
    COLORREF firstColor = 0;
    CString restoreFace = m_lfTyping.lfFaceName;
    if (GetChildCount() >= 2) {
        POSITION second = FirstTextPos();
        NextTextPos(second);
        const CTTChar* c1 = CTTChar::AsTTChar(GetChildAtPos(FirstTextPos()));
        const CTTChar* c2 = CTTChar::AsTTChar(GetChildAtPos(second));
        // The second child stands for the look of the text in general. With a first letter of 48
        // and a second of 12, bit 1 of look is set, so the new first letter is given 48 again. Bit
        // 2 does the same for a colour of its own.
        if (c1 && c2) {
            const char* face2 = nullptr;
            double size2 = 0.0;
            BOOL b2 = FALSE, i2 = FALSE, u2 = FALSE;
            BYTE cs2 = 0;
            c1->GetCharFormat(&firstFace, &firstSize, &firstBold, &firstItalic, &firstUnderline, &firstCharset);
            c2->GetCharFormat(&face2, &size2, &b2, &i2, &u2, &cs2);
            m_dTypingSize = size2;
            if (firstSize != size2 || firstBold != b2 || firstItalic != i2 || firstUnderline != u2 ||
                CString(firstFace ? firstFace : "") != CString(m_lfTyping.lfFaceName))
                look |= 1;
            firstColor = c1->Glyph().m_Settings.m_fillColor;
            m_settings.m_fillColor = c2->Glyph().m_Settings.m_fillColor;
            if (firstColor != m_settings.m_fillColor)
                look |= 2;
            restoreFace = face2 ? face2 : "";
        }
    }
    // firstFace comes from the first character, which the loop below deletes, so the name is
    // copied while that character exists.
    const CString lookFace = firstFace ? firstFace : "";
    const CFontCaract typingFont(m_lfTyping.lfFaceName, m_lfTyping.lfCharSet);
    const CFontCaract restoreFont(restoreFace, m_lfTyping.lfCharSet);
    // The gradient point keeps its relative place.
    const bool keepGradient = m_rect.Width() != 0 && m_rect.Height() != 0;
    // The place is kept as a fraction of the size: a point 1000 into a width of 4000 is 0.25, and
    // lands 2000 in when the new text is 8000 wide.
    const double gx = keepGradient ? double(m_settings.m_gradientPoint.x - m_rect.left) / m_rect.Width() : 0.0;
    const double gy = keepGradient ? double(m_settings.m_gradientPoint.y - m_rect.top) / m_rect.Height() : 0.0;
    // The deformation is taken off while the text is built: InsertLineBreak would otherwise refuse
    // breaks, and the letters must first be laid out undeformed.
    CTransfoSpes* pDef = std::exchange(m_pDeformation, nullptr);
    if (pDef)
        UndeformChildren();
    ClearSelection();
    for (POSITION pos = FirstTextPos(); pos && pos != LastTextPos();) {
        // The next position is taken before the deletion, and the loop stops at the end marker,
        // which stays as the place to insert before.
        POSITION next = pos;
        NextTextPos(next);
        DeleteChildAt(pos);
        pos = next;
    }
    m_posCaret = FirstTextPos();
    m_nLastLine = 0;
    CText::SetEditState(0);

    // Where the text must stay on one line, breaks are not dropped but become spaces, so the words
    // on both sides stay apart.
    const bool breakAsSpace = (pDef && !pDef->IsEnvelope()) || GetInternalName().Find('K') >= 0;
    const BOOL bold = m_lfTyping.lfWeight != 400;
    const BYTE italic = m_lfTyping.lfItalic, underline = m_lfTyping.lfUnderline;
    CFontCaract font = typingFont;
    int lastBreak = 0;
    const int n = text.GetLength();
    // lastBreak remembers a CR so that the LF after it adds nothing. It is cleared at that point,
    // so CR LF LF still gives two breaks.
    auto insert = [&](BYTE code) {
        if (code == 0)
            return;
        SetTypingFace(font); // breaks and tabs too take the escaped face
        if (code == 9) {
            InsertTab();
            lastBreak = 0;
        } else if (code == 10 && lastBreak == 13) {
            lastBreak = 0; // CR LF: one break
        } else if (code == 13 || code == 10) {
            if (breakAsSpace)
                InsertChar(' ', bold, italic, underline, 1.0, &font);
            else
                InsertLineBreak(code == 13);
            lastBreak = code;
        } else {
            InsertChar(code, bold, italic, underline, 1.0, &font);
            lastBreak = 0;
        }
    };
    // One unit from i: a character or an escape; the index after it.
    std::function<int(int)> unit = [&](int i) -> int {
        const BYTE code = BYTE(text[i]);
        // Literal text and a backslash at the very end have no escape to read and go in as they
        // stand.
        if (code != '\\' || bLiteral || i + 1 >= n) {
            insert(code);
            return i + 1;
        }
        const char next = text[i + 1];
        if (next == 'n') {
            insert(13);
            return i + 2;
        }
        if (next == 't') {
            insert(9);
            return i + 2;
        }
        if (next == '[') {
            const int close = text.Find(']', i + 2);
            BYTE charSet = 0;
            // The bracket must hold a face of the font list and have something after it. If not,
            // the backslash is kept as text.
            if (close > 0 && close + 1 < n && TtSetTextFindFace(text.Mid(i + 2, close - i - 2), charSet)) {
                font = CFontCaract(text.Mid(i + 2, close - i - 2), charSet);
                // The face holds for one unit: in "\[Arial]AB" only the A takes it. Calling unit
                // again lets that one unit be an escape itself.
                const int after = unit(close + 1);
                font = restoreFont;
                return after;
            }
        }
        // Any other: the backslash itself, then what follows as it is.
        InsertChar('\\', bold, italic, underline, 1.0, &font);
        lastBreak = 0;
        return i + 1;
    };
    // Each call to unit returns an index beyond the one it was given, so the loop comes to its
    // end.
    for (int i = 0; i < n;)
        i = unit(i);
    // The typing face after the text: the restore font's.
    SetTypingFace(restoreFont);

    // With empty new text the first child is the end marker, which must not take the old first
    // letter's look.
    if (look && n > 0 && GetChildCount() >= 2) {
        if (CTTChar* pFirst = CTTChar::AsTTChar(GetChildAtPos(FirstTextPos()))) {
            if (look & 1)
                pFirst->SetCharFormat(firstBold, BYTE(firstItalic), BYTE(firstUnderline), lookFace, firstSize);
            if (look & 2) {
                CSettings colour;
                colour.m_fillColor = colour.m_lineColor = firstColor;
                pFirst->ApplySettings(colour, 11, FALSE);
            }
        }
    }
    m_nAlignment = alignment;
    // The order matters: alignment first, then the plain layout, and the deformation last, because
    // it is fitted to the laid-out letters.
    RecalcLayout(2);
    if (pDef) {
        m_pDeformation = pDef;
        RefitDeformation();
    }
    m_posCaret = LastTextPos();
    if (keepGradient)
        m_settings.m_gradientPoint = CPoint(m_rect.left + int(m_rect.Width() * gx), m_rect.top + int(m_rect.Height() * gy));
    m_bLiveUpdate = TRUE;
}

void CTTBlock::SetSelectionSize(int size)
{
    if (!m_bSelectionActive || !m_posSelStart || !m_posSelEnd)
        return;
    // In a backward selection the stored start lies later in the text, so the ends are swapped to
    // walk forward.
    POSITION pos = m_bSelForward ? m_posSelStart : m_posSelEnd;
    const POSITION last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    int count = 0;
    bool changed = false, past = false;
    for (; pos; NextTextPos(pos)) {
        const int code = GetCodeAt(pos);
        // After the last selected child a forward selection goes on over breaks and the end marker
        // directly behind it, so they take the new size too. A backward one stops at once.
        if (past && !(m_bSelForward && (code == 0 || code == 10 || code == 13)))
            break;
        ++count;
        CDraw* pChild = GetChildAtPos(pos);
        if (CTTChar* pChar = pChild && pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr) {
            double own = 0.0;
            pChar->GetCharFormat(nullptr, &own, nullptr, nullptr, nullptr, nullptr);
            // Children that have the size already are left alone; when none differs, the block is
            // not laid out again.
            if (own != size) {
                const LOGFONT& lf = pChar->Glyph().m_LogFont;
                pChar->SetCharFormat(lf.lfWeight >= 700, lf.lfItalic, lf.lfUnderline, nullptr, double(size));
                changed = true;
            }
        } else if (auto* pBlock = dynamic_cast<CTTBlock*>(pChild)) {
            CString face;
            double own = 0.0;
            BOOL b = FALSE, i = FALSE, u = FALSE;
            BYTE charSet = 0;
            pBlock->GetCaretCharFormat(face, own, b, i, u, charSet);
            if (own != size) {
                const CFontCaract font(face, charSet);
                // An embedded block is changed as a whole. The mask 0x7f includes every bit that
                // SetSelectionCharFormat tests, with its present face and style passed back in.
                pBlock->SetSelectionCharFormat(b, i, u, &font, size, 0.0, 0x7f);
                changed = true;
            }
        }
        if (pos == last)
            past = true;
    }
    if (!changed)
        return;
    AddDirtyRect(m_rect);
    // When the walk covered all children, the typing format follows. The base changes in
    // proportion, before the old size is overwritten: base 10 at size 20 becomes 15 at size 30.
    if (count == GetChildCount()) {
        m_dTypingBaseSize = m_dTypingSize > 0.0 ? m_dTypingBaseSize * size / m_dTypingSize : double(size);
        m_dTypingSize = size;
        m_lfTyping.lfHeight = int(10 * m_dTypingBaseSize);
        UpdateTypingMetrics();
    }
    Relayout();
}

// With bWhole the entire text must equal the searched one; otherwise all occurrences are replaced.
// FALSE means nothing was touched. The result is set as literal text, so a backslash in it is not
// read as an escape.
BOOL CTTBlock::ReplaceText(const CString& find, const CString& replacement, BOOL bWhole)
{
    CString text;
    GetText(text, 1);
    if (bWhole) {
        if (text != find)
            return FALSE;
        text = replacement;
    } else {
        // Empty search text is refused here, since it names no place to replace.
        if (find.IsEmpty() || text.Find(find) < 0)
            return FALSE;
        text.Replace(find, replacement);
    }
    SetText(text, TRUE);
    return TRUE;
}

// One byte for each child in order, with the end marker's 0 and the 15 of embedded objects
// included. SetCharCodes matches bytes to children by index, so nothing may be left out.
std::vector<BYTE> CTTBlock::GetCharCodes() const
{
    std::vector<BYTE> codes;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
        codes.push_back(BYTE(GetCodeAt(pos)));
    return codes;
}

// Mode 0 makes capitals, 1 capitals at word starts, 2 at sentence starts, and 3 small letters. The
// new codes are worked out first and handed to SetCharCodes in one go, so there is one layout.
void CTTBlock::ChangeCase(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    std::vector<BYTE> codes = GetCharCodes();
    bool wordStart = true, sentenceStart = true;
    size_t i = 0;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos), ++i) {
        const BYTE code = codes[i];
        if (code == 0)
            continue;
        // These start a word but no sentence: "well-known" becomes "Well-Known" in mode 1 and
        // "Well-known" in mode 2.
        if (code == 9 || code == ' ' || code == '-') {
            wordStart = true;
            continue;
        }
        if (code == 13 || code == 10 || code == '.') {
            wordStart = sentenceStart = true;
            continue;
        }
        const CTTChar* pChar = CTTChar::AsTTChar(GetChildAtPos(pos));
        bool upper = mode == 0;
        if (mode == 1 || mode == 2) {
            // Letters, digits, the apostrophe and embedded objects make words.
            if (GetCharClass(code) != 3)
                continue;
            // Punctuation has been skipped above without clearing the flags, so the letter after
            // an opening quote still counts as the first. An embedded object uses the start up,
            // though it is not changed itself.
            upper = mode == 1 ? wordStart : sentenceStart;
            wordStart = sentenceStart = false;
        }
        if (!pChar || code == 15)
            continue; // an embedded object stays as it is
        // The same byte is a different letter in different charsets, so the conversion goes by the
        // character's own font.
        const UINT cp = CodePage::FromCharset(pChar->Glyph().m_LogFont.lfCharSet);
        codes[i] = BYTE(upper ? CodePage::ToUpper(char(code), cp) : CodePage::ToLower(char(code), cp));
    }
    SetCharCodes(codes);
}

// Replaces the characters whose code differs by new ones with the same look and place. The number
// of children does not change, which is what lets the caret and selection be put back by index.
// The end marker and embedded objects are left alone.
void CTTBlock::SetCharCodes(const std::vector<BYTE>& codes)
{
    // The insertion point and selection by index: their children may be
    // made again.
    int sel[2] = {0, 0};
    GetSelectedChars(sel, nullptr);
    const bool hadSelection = m_bSelectionActive && sel[0] > 0;
    const BOOL forward = m_bSelForward;
    const int caret = GetIndexOf(m_posCaret);
    // NewTypedChar reads the typing format, so the loop lends it each old character's format; the
    // user's own is kept here and put back.
    const LOGFONT typing = m_lfTyping;
    const double size = m_dTypingSize, base = m_dTypingBaseSize;
    const CSettings style = m_settings;
    bool changed = false;
    size_t i = 0;
    for (POSITION pos = FirstTextPos(); pos && i < codes.size(); NextTextPos(pos), ++i) {
        CDraw* pChild = GetChildAtPos(pos);
        const CTTChar* pOld = pChild && pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr;
        if (!pOld || codes[i] == 0 || pOld->GetCode() == 0 || pOld->GetCode() == codes[i])
            continue;
        // The new character in the old one's font, size and style.
        const CChar& g = pOld->Glyph();
        m_lfTyping = g.m_LogFont;
        m_dTypingBaseSize = g.m_dBaseSize;
        m_dTypingSize = g.m_dSize;
        pChild->GetSettings(&m_settings);
        CTTChar* pNew = NewTypedChar(codes[i], nullptr);
        // The new character goes in at the old one's place before that is deleted. The walk then
        // goes on from the new one, because the old position is gone.
        InsertChildBefore(pos, pNew, GetLayoutPointAt(pos), GetOffsetAt(pos));
        POSITION fresh = pos;
        PrevTextPos(fresh);
        DeleteChildAt(pos);
        pos = fresh;
        changed = true;
    }
    // Put back before the early return as well, so a call that changes nothing leaves the typing
    // format as it was.
    m_lfTyping = typing;
    m_dTypingSize = size;
    m_dTypingBaseSize = base;
    m_settings = style;
    if (!changed)
        return;
    // Selection and caret may still name deleted children, so both are set afresh before the
    // layout reads the caret.
    ClearSelection();
    m_posCaret = caret >= 0 ? GetPositionAt(caret) : LastTextPos();
    if (!m_posCaret)
        m_posCaret = LastTextPos();
    if (hadSelection) {
        SetSelection(sel[1], sel[0]);
        m_bSelForward = forward;
        // A backward selection has its stored ends the other way round, as the walks over the
        // selection expect.
        if (!forward)
            std::swap(m_posSelStart, m_posSelEnd);
    }
    UpdateTypingMetrics();
    AddDirtyRect(m_rect);
    Relayout();
    AddDirtyRect(m_rect);
}

void CTTBlock::SetTypingFace(const CFontCaract& font)
{
    // strncpy writes no closing zero when the name fills the space, so the last byte is set by
    // hand. A longer name is cut to LF_FACESIZE - 1 characters.
    std::strncpy(m_lfTyping.lfFaceName, font.m_strFace, LF_FACESIZE - 1);
    m_lfTyping.lfFaceName[LF_FACESIZE - 1] = 0;
    m_lfTyping.lfCharSet = font.m_nCharSet;
}

// Replaces each embedded block by its characters in this block's own text. The deformation and
// live updating are off meanwhile, so the insertions cause no layout and delete no selection; one
// layout at the end places everything.
void CTTBlock::FlattenEmbeddedBlocks()
{
    CTransfoSpes* pDef = std::exchange(m_pDeformation, nullptr);
    const BOOL live = std::exchange(m_bLiveUpdate, FALSE);
    POSITION caret = m_posCaret;
    bool any = false;
    for (POSITION pos = FirstTextPos(); pos;) {
        POSITION next = pos;
        NextTextPos(next);
        auto* pBlock = dynamic_cast<CTTBlock*>(GetChildAtPos(pos));
        if (!pBlock) {
            pos = next;
            continue;
        }
        any = true;
        CSettings style;
        pBlock->GetSettings(&style);
        // The embedded block's style and typing format become this block's own, because
        // InsertTyped makes characters from them. They stay set afterwards.
        CDraw::SetSettings(style);
        CString face;
        double size = 0.0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        BYTE charset = 0;
        pBlock->GetCaretCharFormat(face, size, bold, italic, underline, charset);
        SetTypingFormat(face, size, bold, italic, underline, charset);
        if (pBlock->m_dTypingBaseSize > 0.0)
            m_dTypingBaseSize = pBlock->m_dTypingBaseSize;
        const CFontCaract font(face, charset);
        // Its characters go in before it; a CR goes in once.
        m_posCaret = pos;
        // Each insertion goes before the embedded block, so the characters keep their order. Its
        // end marker is skipped, since this block has its own.
        for (POSITION c = pBlock->FirstTextPos(); c; pBlock->NextTextPos(c)) {
            const int code = pBlock->GetCodeAt(c);
            if (code == 0)
                continue;
            if (code == 10)
                InsertTyped(10);
            else if (code == 11 || code == 13)
                InsertTyped(13);
            else
                InsertChar(BYTE(code), bold, BYTE(italic), BYTE(underline), m_dZoom, &font);
        }
        // A caret that stood on the embedded block moves to the child after it, before the block
        // is deleted.
        if (caret == pos)
            caret = next;
        DeleteChildAt(pos);
        pos = next;
    }
    m_pDeformation = pDef;
    m_bLiveUpdate = live;
    m_posCaret = caret ? caret : LastTextPos();
    if (any)
        Relayout();
}

void CTTBlock::ReadOldChars(CArchive& ar)
{
    // An old block's text: bytes up to a 0, typed in the typing format
    // before the insertion point; the layout that follows places them.
    constexpr int kMaxChars = 65535;
    // With live updating off, InsertTyped neither lays out nor treats a selection as text to
    // replace.
    const BOOL live = std::exchange(m_bLiveUpdate, FALSE);
    if (GetChildCount() == 0) {
        CTTChar* pEnd = NewTypedChar(0, nullptr);
        pEnd->SetParent(this);
        const POINT at = m_ptCaret;
        AddOffsetsTail(&at);
        AddChildTail(at.x, at.y, pEnd);
    }
    if (!m_posCaret)
        m_posCaret = LastTextPos();
    // The letters' extrusions are built once all are in. Built as each is
    // typed, each looked its place up in a list every letter had changed: a
    // walk of the block a letter, minutes for a damaged file's 65,535. Not
    // laid out yet, every letter still stands where it was put, so each
    // extrusion comes out the same.
    struct HeldExtrusion {
        CExtrusionParams& params;
        const int type = params.type;
        // Puts the type back on the way out, also when reading from the archive throws in the
        // middle.
        ~HeldExtrusion() { params.type = type; }
    } held{m_extrusion};
    m_extrusion.type = -1;
    for (int n = 0;; ++n) {
        BYTE code = 0;
        ar >> code;
        if (code == 0)
            break;
        // Checked after the closing 0: exactly 65,535 characters are accepted, and one more ends
        // the read with an exception.
        if (n == kMaxChars) {
            m_bLiveUpdate = live;
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        // No layout runs while reading, so the number of the last line is counted along here.
        if (CTTBlock::IsBreakCode(code))
            ++m_nLastLine;
        InsertTyped(code);
    }
    // The type must be back before HasExtrusion is asked; the destructor then sets the same value
    // once more.
    m_extrusion.type = held.type;
    if (HasExtrusion())
        for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
            GetChildAtPos(pos)->BuildExtrusion(&m_extrusion);
    m_bLiveUpdate = live;
    RecalcBounds(0, 0, 2);
}

void CTTBlock::NotifySelectionReplaced()
{
    if (CPageViewLink* pView = AppState().GetActiveView())
        pView->SetTypingReplacesSelection(TRUE);
}

// Deletes the selection or, without one, the child at the insertion point; on the end marker it
// does nothing. Backspace is this same call after DeleteChars has stepped back by one.
void CTTBlock::DeleteKey(int bCaret)
{
    POSITION first = nullptr, last = nullptr;
    if (m_bSelectionActive && m_posSelStart && m_posSelEnd) {
        first = m_bSelForward ? m_posSelStart : m_posSelEnd;
        last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    } else if (m_posCaret && m_posCaret != LastTextPos()) {
        first = last = m_posCaret;
    }
    if (!first)
        return;
    GradientAnchor anchor(*this);
    m_caret.Hide();
    if (bCaret) {
        CRect around(m_caret.m_ptStart, m_caret.m_ptStart + m_caret.m_szDir);
        around.NormalizeRect();
        around.InflateRect(100, 100);
        AddDirtyRect(around);
    }
    // The selection must be gone before its children are. The range is already held in first and
    // last.
    ClearSelection();
    // The end marker is never part of the range.
    POSITION after = last;
    // The child after the range outlives the deletion, so it can become the insertion point. When
    // the range reaches the end marker there is none, and the marker is taken.
    NextTextPos(after);
    for (POSITION pos = first; pos && pos != after && pos != LastTextPos();) {
        const POSITION next = [&] {
            POSITION p = pos;
            NextTextPos(p);
            return p;
        }();
        DeleteChildAt(pos);
        pos = next;
    }
    m_posCaret = after ? after : LastTextPos();
    m_nSelCount = 0;
    m_posSelStart = m_posSelEnd = nullptr;
    Relayout();
    if (GetChildCount() < 2 && !m_pDeformation)
        RecalcBounds(0, 0, 1);
}

// A count of 0 deletes once. A selection goes as one step, whatever its length; after it the
// remaining steps delete single characters backwards until the start.
void CTTBlock::DeleteChars(UINT nCount, UINT)
{
    for (UINT i = 0; i < std::max(nCount, 1u); ++i) {
        if (m_bSelectionActive) {
            DeleteKey(TRUE);
            continue;
        }
        if (IsCaretAtStart())
            return;
        PrevTextPos(m_posCaret);
        DeleteKey(TRUE);
    }
}

UINT CTTBlock::GetTypingCodePage() { return CodePage::FromCharset(m_lfTyping.lfCharSet); }

// A repeat count of 0 is taken as 1. Backspace at the start of the text beeps and ends the
// repeats, as there is nothing left to delete.
void CTTBlock::TypeCharacter(BYTE ch, UINT nRepCnt)
{
    for (UINT i = 0; i < std::max(nRepCnt, 1u); ++i) {
        if (ch == 8) {
            if (!m_bSelectionActive && IsCaretAtStart()) {
                MessageBeep(MB_ICONEXCLAMATION);
                return;
            }
            DeleteChars(1, 0);
        } else if (ch == 13 || ch == 10) {
            // Code 13 makes a paragraph, but with Shift and Ctrl both down it makes a line break,
            // as code 10 does.
            InsertLineBreak(ch == 13 && !(IsShiftDown() && IsCtrlDown()));
        } else if (ch == 9) {
            InsertTab();
        } else if (ch >= 32) {
            InsertChar(ch, m_lfTyping.lfWeight >= 700, m_lfTyping.lfItalic, m_lfTyping.lfUnderline, m_dTypingSize,
                       nullptr);
        }
    }
}

// -- Formats and alignment. --

void CTTBlock::SetSelectionCharFormat(BOOL bold, int italic, int underline, const CFontCaract* pFont, double size,
                                      double baseSize, UINT mask)
{
    // While the block is edited, this sets the format for what is typed next, and the size of a
    // selection. Otherwise it changes the characters of the whole block, as the mask says.
    if (GetEditState()) {
        if (pFont && pFont->m_strFace != CString(m_lfTyping.lfFaceName))
            SetTypingFace(*pFont);
        // Without a selection a size counts as new from a difference of one whole unit: going from
        // 12 to 12.4 changes nothing.
        if (m_bSelectionActive) {
            ApplySizeToSelection(size);
        } else if (std::trunc(size - m_dTypingSize) != 0) {
            // A block without a typing size yet takes the size as its base.
            m_dTypingBaseSize = baseSize != 0.0          ? baseSize
                                : m_dTypingSize > 0.0    ? m_dTypingBaseSize * size / m_dTypingSize
                                                         : size;
            m_dTypingSize = size;
            m_ptTypingSize[1] = {0, int(size * 10000)};
            m_caret.Hide();
            UpdateTypingMetrics();
            if (IsCaretAtEnd()) {
                // The end marker takes the new metrics; on an empty last
                // line the line follows its new height.
                const POSITION old = LastTextPos();
                // The new marker goes in before the old one is deleted, so the block has an end
                // marker throughout. The caret must then be set to the new one.
                InsertChildBefore(old, NewTypedChar(0, nullptr), GetLayoutPointAt(old), GetOffsetAt(old));
                DeleteChildAt(old);
                m_posCaret = LastTextPos();
                POSITION before = m_posCaret;
                PrevTextPos(before);
                if (!before || CTTBlock::IsBreakCode(GetCodeAt(before)))
                    Relayout();
                else
                    RecalcBounds(0, 0, 1);
            }
            // The caret has the typing font's height.
            m_ptCaret = GetOffsetAt(m_posCaret);
            // The caret starts below the text's line by the descent and runs back over the full
            // line height: with a descent of 200 and a height of 1000 it goes from 200 below to
            // 800 above, turned with the block.
            const CPoint top = m_ptCaret + MapLinear(CPoint(0, m_nTypingDescent));
            const CPoint dir = MapLinear(CPoint(0, -m_nTypingLineHeight));
            m_caret.SetRect(top.x, top.y, dir.x, dir.y, m_caret.m_pView);
            if (!m_bSelectionActive)
                m_caret.Show();
        }
        m_lfTyping.lfWeight = bold ? 700 : 400;
        m_lfTyping.lfItalic = BYTE(italic);
        m_lfTyping.lfUnderline = BYTE(underline);
        return;
    }

    // Every face is looked up before anything changes: a face the font list
    // lacks leaves its characters' face as it was.
    const bool faceKnown = (mask & 2) && pFont && AppState().HasFont(pFont->m_strFace, pFont->m_nCharSet);
    // The mask bits are 1 for bold, 2 for the face, 4 for italic, 8 for the size and 16 for
    // underline. A part whose bit is clear keeps each character's own value.
    BOOL changed = FALSE;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        if (CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
            const char* face = nullptr;
            double own = 0.0;
            BOOL b = FALSE, i = FALSE, u = FALSE;
            BYTE charset = 0;
            pChar->GetCharFormat(&face, &own, &b, &i, &u, &charset);
            // Control characters answer no bold, italic or underline: their
            // record's own values are what changes.
            const LOGFONT& lf = pChar->Glyph().m_LogFont;
            b = lf.lfWeight >= 700;
            i = lf.lfItalic;
            u = lf.lfUnderline;
            const BOOL nb = (mask & 1) ? bold : b;
            const BOOL ni = (mask & 4) ? BOOL(italic != 0) : i;
            const BOOL nu = (mask & 16) ? BOOL(underline != 0) : u;
            const bool newFace =
                faceKnown && (pFont->m_strFace != CString(face ? face : "") || pFont->m_nCharSet != charset);
            const bool newSize = (mask & 8) && size != own;
            if (nb != b || ni != i || nu != u || newFace || newSize) {
                changed = TRUE;
                // The null face, the size 0.0 and the charset -1 stand for parts that are not new.
                pChar->SetCharFormat(nb, BYTE(ni), BYTE(nu), newFace ? static_cast<const char*>(pFont->m_strFace) : nullptr,
                                     newSize ? size : 0.0, newFace ? pFont->m_nCharSet : -1);
            }
        } else if (CTTBlock* pBlock = dynamic_cast<CTTBlock*>(pChild)) {
            pBlock->SetSelectionCharFormat(bold, italic, underline, pFont, size, baseSize, mask);
            changed = TRUE;
        }
    }
    if (mask & 1)
        m_lfTyping.lfWeight = bold ? 700 : 400;
    if (mask & 4)
        m_lfTyping.lfItalic = BYTE(italic);
    if (mask & 16)
        m_lfTyping.lfUnderline = BYTE(underline);
    if (faceKnown)
        SetTypingFace(*pFont);
    if (mask & 8) {
        m_dTypingSize = size;
        // The base size is taken from the last real character; the end marker, breaks and tabs are
        // passed over on the way back.
        for (POSITION pos = LastTextPos(); pos; PrevTextPos(pos)) {
            const int code = GetCodeAt(pos);
            if (code == 0 || code == 13 || code == 10 || code == 9)
                continue;
            if (const CTTChar* pChar = CTTChar::AsTTChar(GetChildAtPos(pos)))
                m_dTypingBaseSize = pChar->Glyph().m_dBaseSize;
            else
                m_dTypingBaseSize = static_cast<CTTBlock*>(GetChildAtPos(pos))->m_dTypingBaseSize;
            break;
        }
    }
    // The typing format above is updated even when no child differed, so what is typed next still
    // takes it.
    if (!changed)
        return;
    AddDirtyRect(m_rect);
    SetShiftDown(FALSE);
    SetCtrlDown(FALSE);
    UpdateTypingMetrics();
    Relayout();
}

void CTTBlock::ApplySizeToSelection(double size)
{
    POSITION pos = m_bSelForward ? m_posSelStart : m_posSelEnd;
    const POSITION last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    BOOL changed = FALSE;
    for (; pos; NextTextPos(pos)) {
        if (CTTChar* pChar = CTTChar::AsTTChar(GetChildAtPos(pos))) {
            const LOGFONT& lf = pChar->Glyph().m_LogFont;
            // The size is cut to a whole number: 12.7 sets 12. Embedded blocks in the range keep
            // theirs.
            pChar->SetCharFormat(lf.lfWeight >= 700, lf.lfItalic, lf.lfUnderline, nullptr, double(int(size)));
            changed = TRUE;
        }
        if (pos == last)
            break;
    }
    if (changed)
        Relayout();
}

int CTTBlock::SetAlignment(int alignment)
{
    if (alignment == m_nAlignment)
        return alignment;
    // The deformation is adjusted before m_nAlignment changes and before the layout that uses it.
    if (m_pDeformation)
        m_pDeformation->AdjustForAlignment(alignment);
    const CPoint oldPlace = m_rect.TopLeft();
    AddDirtyRect(m_rect);
    m_nAlignment = alignment;
    Relayout();
    // The lines move inside the block; the block moves the other way, so
    // the text keeps its place on the page.
    const CPoint d(m_rect.left - oldPlace.x, m_rect.top - oldPlace.y);
    // If the left edge went from 5000 to 3000, d.x is -2000 and the block is moved by +2000, back
    // to where the text stood.
    if (d != CPoint()) {
        m_settings.m_gradientPoint += d;
        if (CComplexDraw* pParent = CComplexDraw::AsComplex(GetParent())) {
            pParent->MoveChild(this, -d.x, -d.y);
            // Clones beside it keep showing the text where it was.
            POSITION pos = nullptr;
            // Clones with another parent are not moved.
            for (GetFirstClonePosition(pos); pos;)
                if (CClone* pClone = GetNextClone(pos); pClone && pClone->GetParent() == GetParent())
                    pParent->MoveChild(pClone, -d.x, -d.y);
        }
        // The selection feedback stays on the text.
        if (auto* pPage = dynamic_cast<CPage*>(GetParent()))
            pPage->m_ptSelectionOffset -= d;
    }
    return alignment;
}

void CTTBlock::GetTypingColors(COLORREF& text, COLORREF& highlight, COLORREF& third)
{
    text = m_settings.m_fillColor;
    highlight = m_settings.m_secondColor;
    third = m_settings.m_lineColor;
}

// Inserts a merge field as an embedded block showing its current value. The returned field belongs
// to this block. Without a deformation and with bRelayout FALSE nothing is laid out here, so a
// caller adding several fields has to do it once at the end.
CTTBlock* CTTBlock::InsertFieldAtCaret(int fieldIndex, BOOL bRelayout)
{
    EnsureEndMarker();
    GradientAnchor anchor(*this);
    m_caret.Hide();
    if (m_bLiveUpdate && m_bSelectionActive) {
        NotifySelectionReplaced();
        DeleteKey(TRUE);
    }
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    const CString value = CTTField::ValueOf(pDoc ? pDoc->GetMergeSource() : nullptr, fieldIndex);

    if (m_dTypingBaseSize <= 0.0)
        m_dTypingBaseSize = m_dTypingSize > 0.0 ? m_dTypingSize : 12.0;
    LOGFONT lf = m_lfTyping;
    lf.lfHeight = int(m_dTypingBaseSize);
    lf.lfWidth = 0;
    lf.lfStrikeOut = 0;
    lf.lfOutPrecision = 4;
    lf.lfClipPrecision = 0x30;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0;
    auto* pField = new CTTField(fieldIndex);
    // Built from the bare value: data-source text is never read as escapes.
    pField->BuildFromString(value, &lf, m_dZoom, m_settings, 1);
    pField->SetEditState(0);
    // Of the alignments only 4 is handed on; under any other one the field keeps its own. The
    // spacings and tab step below are copied so its text runs like the text around it.
    if (m_nAlignment == 4)
        pField->m_nAlignment = 4;
    pField->m_nParaSpacing = m_nParaSpacing;
    pField->m_nCharSpacing = m_nCharSpacing;
    pField->m_nLineSpacing = m_nLineSpacing;
    pField->m_nTabStep = m_nTabStep;
    if (HasExtrusion())
        pField->BuildExtrusion(&m_extrusion);
    // The field is laid out by itself first, so that it has its size before this block places it
    // among the letters.
    pField->RecalcLayout(2);

    AddDirtyRect(m_rect);
    const POSITION at = m_posCaret ? m_posCaret : LastTextPos();
    InsertChildBefore(at, pField, GetLayoutPointAt(at), GetOffsetAt(at));
    // The insertion point stays on the child after the field, so further typing follows the field.
    m_posCaret = at;
    if (m_pDeformation || bRelayout)
        Relayout();
    if (m_bLiveUpdate && GetEditState())
        m_caret.Show();
    return pField;
}
