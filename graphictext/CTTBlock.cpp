/*
 * Builds a block of graphic text from a string, copies it, steps through its characters and
 * answers for its typing format, text and merge-field count. The characters are child records
 * closed by a child of code 0, and positions in that record list are what the caret, the selection
 * and the format queries share. Building measures with one font, places the children along a pen
 * on a single line, then resets caret, selection and deformation. A copy takes the base part, the
 * children, then the state, because the state step reads the copied children. The caret format
 * query also stores what it finds as the typing format.
 */
#include "graphictext/CTTBlock.h"

#include "document/CAppState.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/TypingFont.h"
#include "platform/win/CWaitCursor.h"
#include "text/story/CParAttr.h"

#include <cmath>
#include <cstring>
#include <memory>


CTTBlock::CTTBlock()
{
    SetComplexType(kComplexTTBlock);
}

CTTBlock::~CTTBlock()
{
    delete m_pDeformation;
}

void CTTBlock::GetTypeName(CString& name) { name = "Texte graphique"; }

// Mode 0 is accepted whatever the fill. Any other mode is refused for a texture, and mode 2 is
// also refused for a solid fill, which still accepts mode 1.
BOOL CTTBlock::SupportsFill(BOOL mode)
{
    if (mode == 0)
        return TRUE;
    if (m_settings.m_fillKind == kFillTexture)
        return FALSE;
    return !(mode == 2 && m_settings.m_fillKind == kFillSolid);
}

// -- Construction from a string. --

int CTTBlock::BuildFromString(CString text, const LOGFONT* pFont, double zoom, CSettings settings,
                              int alignment)
{
    m_nParaSpacing = 0;
    // Must be set before the characters are placed: the advance is multiplied by this percentage,
    // and the 0 of a fresh block would leave the pen where it started.
    m_nCharSpacing = 100;
    m_nLineSpacing = 100;
    m_nTabStep = CParAttr::SettingsTabSize();
    m_extrusion = CExtrusionParams{0.0, 0.0, 1.0, 4, -1};
    m_ptDrawOrigin = m_ptScrollOrigin = CPoint();
    m_nWrapWidth = 0;
    m_bLiveUpdate = TRUE;
    TakeDirtyRect();
    m_nAlignment = alignment;
    m_bUpright = TRUE;
    m_nCaretLine = m_nLastLine = 0;
    m_dZoom = zoom;

    m_settings = settings;
    // Join and cap replace the caller's values, so these lines must follow the copy of the
    // settings and precede the creation of the characters, which receive m_settings.
    m_settings.m_lineJoin = 1;
    m_settings.m_lineCap = 0;
    if (const auto shadow = AppState().GetDefaultShadowColor())
        m_settings.m_shadowColor = *shadow;

    const double size = pFont->lfHeight;
    m_dTypingSize = m_dTypingBaseSize = size;
    m_lfTyping = *pFont;
    m_lfTyping.lfWidth = 0;
    // Ten times the size, negative: 12.5 becomes -125. A negative LOGFONT height asks for the
    // character height without internal leading, and the larger size makes the whole-number
    // metrics less coarse before they are scaled to document units.
    m_lfTyping.lfHeight = int(size * -10);
    m_ptCaret = m_ptOrigin = CPoint();
    m_ptTypingSize[0] = {0, 0};
    m_ptTypingSize[1] = {0, int(size * 10000)};

    int descent = 0, lineHeight = 0;
    {
        TypingFont font(m_lfTyping, m_lfTyping.lfHeight);
        const TEXTMETRIC& tm = font.Metrics();
        lineHeight = int((tm.tmHeight + tm.tmExternalLeading) * kGtDocPerFontUnit);
        descent = int(tm.tmDescent * kGtDocPerFontUnit);
        m_nTypingLineHeight = lineHeight;
        m_nTypingDescent = descent;
        // The measuring height has served its purpose once the font exists. The characters created
        // below receive this record, so the plain size must be back before the loop; 12.5 is
        // stored as 12, while m_dTypingBaseSize keeps the fraction.
        m_lfTyping.lfHeight = int(size);
        m_lfTyping.lfWidth = tm.tmAveCharWidth;

        // The pen moves by the signed sum of the widths: a glyph whose
        // widths add up below zero steps back instead of far away.
        CPoint pen;
        for (int i = 0; i < text.GetLength(); ++i) {
            // The cast keeps codes above 127 positive where char is signed: 0xE9 gives 233, not
            // -23, for the width lookup and the character code.
            const BYTE code = BYTE(text[i]);
            if (code == 0)
                continue; // a second code 0 would end the text in its middle
            // A break only raises the line count here. It still becomes a child like other codes,
            // and the pen does not move down, so text with breaks needs a layout pass afterwards.
            if (code == 13 || code == 10)
                ++m_nLastLine;
            const ABC abc = font.Widths(code);
            auto* pChar = new CTTChar;
            pChar->Create(code, m_lfTyping, m_dTypingBaseSize, abc.abcA, int(abc.abcB), abc.abcC, descent,
                          lineHeight, m_settings, m_groupTransform, m_PreTransform, &m_transforms, 1.0, 1,
                          CTTChar::Extrusion());
            pChar->SetParent(this);
            pChar->EnsureOutline();
            pChar->RecalcBounds(pen.x, pen.y, 2);
            AddOffsetsTail(&pen);
            AddChildTail(pen.x, pen.y, pChar);
            // Advanced after the child is recorded, so each child lies at the pen position before
            // its own width. The cast drops the fraction for each character, so the line is the
            // sum of truncated advances, not the truncated sum.
            pen.x += int(TypingFont::Advance(abc) * kGtDocPerFontUnit * m_nCharSpacing / 100);
        }
        m_ptCaret = pen;
    }

    m_caret.SetRect(m_ptCaret.x, descent, 0, -lineHeight, AppState().GetActiveView());
    SetEditState(1);

    auto* pEnd = new CTTChar;
    // The end marker has zero widths and takes the caller's font record, since m_lfTyping was
    // changed above. Adding it after the loop makes it the last child, which LastTextPos and
    // SelectionCoversAll count on.
    pEnd->Create(0, *pFont, size, 0, 0, 0, descent, lineHeight, m_settings, m_groupTransform, m_PreTransform,
                 &m_transforms, 1.0, 1, CTTChar::Extrusion());
    pEnd->SetParent(this);
    pEnd->RecalcBounds(m_ptCaret.x, m_ptCaret.y, 2);
    const POINT end = m_ptCaret;
    AddOffsetsTail(&end);
    AddChildTail(end.x, end.y, pEnd);

    // Looked up only now that the end marker exists: for an empty string the first position is the
    // marker itself.
    m_posCaret = FirstTextPos();
    m_caret.m_ptStart = m_ptCaret + CPoint(0, descent);
    SetCtrlDown(FALSE);
    SetShiftDown(FALSE);
    m_posSelStart = m_posSelEnd = nullptr;
    m_bSelForward = TRUE;
    m_nSelCount = 0;
    m_bSelectionActive = FALSE;
    delete m_pDeformation;
    m_pDeformation = nullptr;
    SetComplexType(kComplexTTBlock);
    RecalcBounds(0, 0, 2);

    // Rounds halves away from zero, since the cast alone truncates: a descent of 2600 at zoom 1
    // gives 2.6, then 3.1, then 3, and -2600 gives -3.
    const double pixels = descent / 1000.0 * zoom;
    return int(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

// -- Copies. --

CDraw* CTTBlock::Clone()
{
    CWaitCursor wait;
    // Created through the runtime class so that a derived block is copied as its own class.
    // CreateObject answers null for a class that is not dynamically creatable, and a plain block
    // is used then.
    auto* pCopy = static_cast<CTTBlock*>(GetRuntimeClass()->CreateObject());
    if (!pCopy)
        pCopy = new CTTBlock;
    CopyTo(pCopy);
    return pCopy;
}

void CTTBlock::CopyTo(CDraw* pTarget)
{
    CDraw::CopyTo(pTarget);
    auto* pDest = static_cast<CTTBlock*>(pTarget);
    CopyChildrenInto(pDest, [](CDraw* pChild) { return pChild->Clone(); });
    // The children must already be in the target: CopyState finds the first text position and
    // takes the caret geometry from it. The target must be a CTTBlock, as the cast above is
    // unchecked.
    pDest->CopyState(*this);
    pDest->m_rect = m_rect;
}

void CTTBlock::CopyState(const CTTBlock& src)
{
    m_nParaSpacing = src.m_nParaSpacing;
    m_nCharSpacing = src.m_nCharSpacing;
    m_nLineSpacing = src.m_nLineSpacing;
    m_nTabStep = src.m_nTabStep;

    // The block's own list only: the characters copied before keep theirs,
    // which tell them they are deformed.
    CDraw::RemoveAllTransforms();
    CopyTransforms(src.m_transforms);
    delete m_pDeformation;
    m_pDeformation = nullptr;
    m_PreTransform = src.m_PreTransform;
    m_PostTransform = src.m_PostTransform;
    if (src.m_pDeformation) {
        // The copy's own deformation, answering to the copy for its text.
        m_pDeformation = src.m_pDeformation->Clone();
        m_pDeformation->SetOwner(this);
        // The deformation item holds its own copy: the source item's, as it
        // was recorded before any later transformation (the live one has
        // followed those); a block inside a deformed compound object anchors
        // it at its offset there.
        CComplexDraw* pParent = AsComplex(GetParent());
        // The two lists are walked side by side, pairing items by their place, so the copied list
        // must keep the order of the source.
        POSITION posSource = src.m_transforms.GetHeadPosition();
        for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
            CTransfItem* pItem = m_transforms.GetNext(pos);
            const auto* pSourceItem =
                posSource ? static_cast<const CTransfItem*>(src.m_transforms.GetNext(posSource)) : nullptr;
            // Skipped only after both positions have advanced; testing earlier would pair later
            // items with the wrong source.
            if (pItem->m_kind != kTransformDeform)
                continue;
            delete pItem->m_pDeformation;
            // Without a recorded deformation in the paired item, the source's live one is cloned
            // instead, so pRecorded is not null inside this branch.
            const CTransfoSpes* pRecorded =
                pSourceItem && pSourceItem->m_pDeformation ? pSourceItem->m_pDeformation : src.m_pDeformation;
            pItem->m_pDeformation = pRecorded->Clone();
            if (pParent && !pParent->IsPage() && pParent->FindDeformation()) {
                POINT offset;
                pParent->GetDirectChildOffset(&offset, this);
                pItem->m_pDeformation->SetOffset(offset.x, offset.y);
            }
        }
    }

    m_extrusion = src.m_extrusion;
    m_nWrapWidth = src.m_nWrapWidth;
    m_ptOrigin = src.m_ptOrigin;
    m_nLastLine = src.m_nLastLine;
    m_nTypingDescent = src.m_nTypingDescent;
    m_nTypingLineHeight = src.m_nTypingLineHeight;
    m_nAlignment = src.m_nAlignment;
    m_ptCaret = src.m_ptCaret;
    m_groupTransform = src.m_groupTransform;
    m_dTypingSize = src.m_dTypingSize;
    m_bUpright = src.m_bUpright;
    m_dTypingBaseSize = src.m_dTypingBaseSize;
    m_ptTypingSize[0] = src.m_ptTypingSize[0];
    m_ptTypingSize[1] = src.m_ptTypingSize[1];
    m_settings = src.m_settings;
    m_lfTyping = src.m_lfTyping;
    m_nCaretLine = 0;

    // The copy starts outside editing, with the insertion point on its first child. Positions of
    // the source belong to another record list and must not be carried over.
    SetEditState(0);
    m_posCaret = FirstTextPos();
    SetCtrlDown(FALSE);
    SetShiftDown(FALSE);
    m_bSelectionActive = FALSE;
    m_nSelCount = 0;
    m_posSelStart = m_posSelEnd = nullptr;
    m_bSelForward = TRUE;
    m_nSelected = 0;
    POINT offset{}, vector{};
    GetCaretGeometryAt(m_posCaret, &offset, &vector);
    m_caret.SetRect(offset.x, offset.y, vector.x, vector.y, AppState().GetActiveView());
    m_bLiveUpdate = TRUE;
}

// -- Text positions. --

POSITION CTTBlock::FirstTextPos() const { return Seek(m_records.GetHeadPosition(), true, Part::Child); }

// On a finished block this is the end marker, not the last visible character; step back once with
// PrevTextPos for that.
POSITION CTTBlock::LastTextPos() const { return Seek(m_records.GetTailPosition(), false, Part::Child); }

// Moves on one record, then lets Seek pass over records that are not children. The loops in this
// code end when pos becomes null after the last child.
void CTTBlock::NextTextPos(POSITION& pos) const
{
    if (!pos)
        return;
    m_records.GetNext(pos);
    pos = Seek(pos, true, Part::Child);
}

void CTTBlock::PrevTextPos(POSITION& pos) const
{
    if (!pos)
        return;
    m_records.GetPrev(pos);
    pos = Seek(pos, false, Part::Child);
}

// Takes n steps from the first child, so 0 gives the first and a negative n does too. When the
// text is too short the answer is null and the insertion point stays as it was.
POSITION CTTBlock::GetPositionAt(int n, BOOL bMakeCaret)
{
    POSITION pos = FirstTextPos();
    for (; pos && n > 0; --n)
        NextTextPos(pos);
    if (pos && bMakeCaret)
        m_posCaret = pos;
    return pos;
}

// Walks from the start, so the cost grows with the index. A position that is not a text position
// of this block gives -1, as null does.
int CTTBlock::GetIndexOf(POSITION target) const
{
    if (!target)
        return -1;
    int n = 0;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos), ++n)
        if (pos == target)
            return n;
    return -1;
}

// A null pos also answers 15, because there is no child there, so 15 alone does not prove that an
// object exists.
int CTTBlock::GetCodeAt(POSITION pos) const
{
    // A symbol character is an embedded object of the text.
    CDraw* pChild = GetChildAtPos(pos);
    const CTTChar* pChar = pChild && pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr;
    return pChar ? pChar->GetCode() : 15;
}

// The result is relative to the child at pos, whose own offset in this block is not added. For an
// embedded block it is the geometry of its first child, moved by that child's offset inside it,
// once for each level of nesting. Without a usable child both points stay zero.
void CTTBlock::GetCaretGeometryAt(POSITION pos, POINT* pOffset, POINT* pVector) const
{
    *pOffset = *pVector = POINT{};
    CDraw* pChild = GetChildAtPos(pos);
    if (const CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        *pOffset = pChar->Glyph().m_ptCaret[0];
        *pVector = pChar->Glyph().m_ptCaret[1];
    } else if (pChild && pChild->IsKindOf(RUNTIME_CLASS(CTTBlock))) {
        const auto* pBlock = static_cast<const CTTBlock*>(pChild);
        const POSITION first = pBlock->FirstTextPos();
        pBlock->GetCaretGeometryAt(first, pOffset, pVector);
        // GetOffsetAt reads the record without testing for null, so an embedded block with no
        // children must be stopped here.
        if (first) {
            const CPoint at = pBlock->GetOffsetAt(first);
            pOffset->x += at.x;
            pOffset->y += at.y;
        }
    }
}

BOOL CTTBlock::SelectionCoversAll() const
{
    if (!m_bSelectionActive || !m_posSelStart || !m_posSelEnd)
        return FALSE;
    // In a backward selection the stored start lies after the stored end, so the two are swapped
    // into reading order before comparing.
    POSITION first = m_bSelForward ? m_posSelStart : m_posSelEnd;
    POSITION last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    // The end marker is left out: with "ab" the selection must run from a to b. In a block holding
    // only the marker, stepping back leaves no position to match and the answer is FALSE.
    POSITION beforeEnd = LastTextPos();
    PrevTextPos(beforeEnd);
    return first == FirstTextPos() && last == beforeEnd;
}

BOOL CTTBlock::SetSelection(int start, int count)
{
    // The whole walk is checked before anything changes.
    if (start < 0 || count <= 0)
        return FALSE;
    // Called without bMakeCaret, so the insertion point does not move even on success.
    POSITION first = GetPositionAt(start);
    if (!first)
        return FALSE;
    POSITION last = first;
    for (int i = 1; i < count && last; ++i)
        NextTextPos(last);
    if (!last)
        return FALSE;
    m_posSelStart = first;
    m_posSelEnd = last;
    m_nSelCount = count;
    m_bSelForward = TRUE;
    m_bSelectionActive = TRUE;
    SetSelected(1);
    return TRUE;
}

// -- Typing format. --

void CTTBlock::GetCaretCharFormat(CString& face, double& size, BOOL& bold, BOOL& italic, BOOL& underline,
                                  BYTE& charSet)
{
    // An active selection is read at its stored start, otherwise the insertion point is used. The
    // position counts only while editing; outside it the typing fields at the end are the answer.
    POSITION pos = m_bSelectionActive ? m_posSelStart : (m_posCaret ? m_posCaret : m_posSelStart);
    if (GetEditState() && pos) {
        int code = GetCodeAt(pos);
        // Breaks, tabs and the end marker pass the question to the child before them: with the
        // caret after "ab", b answers. Only one step is taken, so if that child is also a break or
        // tab the typing format is used.
        if ((code == 0 || code == 9 || code == 10 || code == 13) && pos != FirstTextPos()) {
            PrevTextPos(pos);
            code = GetCodeAt(pos);
        }
        if (code != 0 && code != 9 && code != 10 && code != 13) {
            CDraw* pChild = GetChildAtPos(pos);
            if (CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
                const char* pFace = nullptr;
                pChar->GetCharFormat(&pFace, &size, &bold, &italic, &underline, &charSet);
                face = pFace ? pFace : "";
                // Reading the format changes the block: base size, descent and line height follow
                // the child found, and SetTypingFormat below stores the rest, so text typed next
                // matches it.
                m_dTypingBaseSize = pChar->Glyph().m_dBaseSize;
                m_nTypingDescent = pChar->GetDescent(TRUE);
                m_nTypingLineHeight = pChar->GetCellHeight(TRUE);
            } else {
                // The cast is unchecked: a child that is not a character must be a block here. A
                // block that is not itself being edited answers with its own typing format.
                auto* pBlock = static_cast<CTTBlock*>(pChild);
                pBlock->GetCaretCharFormat(face, size, bold, italic, underline, charSet);
                m_dTypingBaseSize = pBlock->m_dTypingBaseSize;
                m_nTypingDescent = pBlock->m_nTypingDescent;
                m_nTypingLineHeight = pBlock->m_nTypingLineHeight;
            }
            SetTypingFormat(face, size, bold, italic, underline, charSet);
            return;
        }
    }
    face = m_lfTyping.lfFaceName;
    charSet = m_lfTyping.lfCharSet;
    size = m_dTypingSize;
    // Any weight other than 400 is reported as bold, while SetTypingFormat stores only 400 or 700.
    bold = m_lfTyping.lfWeight != 400;
    italic = m_lfTyping.lfItalic;
    underline = m_lfTyping.lfUnderline;
}

void CTTBlock::SetTypingFormat(const CString& face, double size, BOOL bold, BOOL italic, BOOL underline,
                               BYTE charSet)
{
    std::strncpy(m_lfTyping.lfFaceName, face, LF_FACESIZE - 1);
    // strncpy writes no terminator when the face name fills the space it is given, so the last
    // byte is set by hand.
    m_lfTyping.lfFaceName[LF_FACESIZE - 1] = 0;
    m_lfTyping.lfWeight = bold ? 700 : 400;
    m_lfTyping.lfItalic = BYTE(italic);
    m_lfTyping.lfUnderline = BYTE(underline);
    m_lfTyping.lfCharSet = charSet;
    // Only the size field changes; lfHeight and the base size keep their values, so callers that
    // need those must set them too.
    m_dTypingSize = size;
}

void CTTBlock::GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                             int& alignment, int& charSet)
{
    face = m_lfTyping.lfFaceName;
    charSet = m_lfTyping.lfCharSet;
    // Rounds to the nearest whole size for the integer parameter: 10.5 gives 11 and 10.4 gives 10.
    height = int(m_dTypingSize + 0.5);
    bold = m_lfTyping.lfWeight != 400;
    italic = m_lfTyping.lfItalic;
    underline = m_lfTyping.lfUnderline;
    // Vertical text answers 4, which the bars take as no alignment of theirs.
    alignment = m_nAlignment;
}

void CTTBlock::SetCaretOrigin(int x, int y, int scrollX, int scrollY, double zoom)
{
    if (GetEditState())
        m_caret.SetPosition(x, y, scrollX, scrollY, zoom);
    m_dZoom = zoom;
}

// -- Text and fields. --

void CTTBlock::GetText(CString& text, int mode)
{
    text.Empty();
    // Embedded blocks and the end marker add nothing, so an index into the string can differ from
    // a text position: a, a field, then b gives "ab", where b is position 2 but string index 1.
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        const CTTChar* pChar = CTTChar::AsTTChar(GetChildAtPos(pos));
        if (!pChar || pChar->GetCode() == 0)
            continue;
        const BYTE code = pChar->GetCode();
        if (code == 13 || code == 10)
            text += mode == 0 ? '\xB6' : mode == 1 ? char(code) : ' ';
        else
            text += char(code);
    }
}

int CTTBlock::HasFields()
{
    const CString& name = m_strName;
    // The length is tested before the first character is read, and the cast makes a mark above 127
    // compare as a positive value.
    if (name.IsEmpty() || BYTE(name[0]) != kFieldMark)
        return CComplexDraw::HasFields();
    const int at = name.Find('@');
    const CString rest = at < 0 ? CString() : name.Mid(at + 1);
    if (rest.Find('+') < 0)
        return 1;
    int count = 0, start = 0;
    // Counts the parts that end in "+", except those opening with a quote; an empty part counts.
    // For A+"x"+B+*3, A and B count, x does not, and start ends on "*3", giving 2 times 3, or 6.
    for (int plus; (plus = rest.Find('+', start)) >= 0; start = plus + 1)
        if (plus == start || rest[start] != '"')
            ++count;
    // "*" and up to three digits after it multiply; only the characters
    // present are read.
    const CString last = rest.Mid(start);
    const int star = last.Find('*');
    if (star >= 0) {
        int factor = 0, digits = 0;
        for (int i = star + 1; i < last.GetLength() && i <= star + 3 && last[i] >= '0' && last[i] <= '9'; ++i) {
            factor = factor * 10 + (last[i] - '0');
            ++digits;
        }
        // A "*" with no digits, or with a factor of 0, leaves the count as it is instead of
        // turning it into zero.
        if (digits > 0 && factor != 0)
            count *= factor;
    }
    return count;
}

// Uses the boxes at the layout points, so a deformation does not affect the width. A box without
// height counts as empty and also gives 0.
int CTTBlock::MeasureCharacters()
{
    CRect box;
    GetTextBox(&box);
    return box.IsRectEmpty() ? 0 : box.Width();
}
