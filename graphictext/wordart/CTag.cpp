/*
 * Holds the source of a word art (a private text block, a font, two parameters, a shape code, a
 * radius and four colours) and turns it into child pieces. SetText, Transform and the transform
 * removals change the private text, then call Rebuild, which deletes the pieces, runs the virtual
 * BuildOutlines with "keep" values and repairs lost outlines. CTag's own BuildOutlines stores
 * values and makes no piece; StartBuild wraps it for the styles and hands them a formatted copy of
 * the text, made by MakeTextCopy, to cut up. Pieces enter through AddPiece. Loading and cloning
 * copy the state across without running a build.
 */
#include "graphictext/wordart/CTag.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "drawing/KeyboardCharset.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/afx/CArchive.h"
#include "platform/win/KeyboardLayout.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "text/CFontCaract.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <numbers>

IMPLEMENT_SERIAL(CTag, CComplexDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// Marks an unused colour slot. White is 0x00FFFFFF, so the top byte alone tells the two apart.
constexpr COLORREF kNone = 0xFFFFFFFF;

// The colours stand in the order fill, second, line, shadow, the same order Colour() numbers from
// 1. A COLORREF is 0x00BBGGRR, so 0x00FFFF is yellow and 0xFF0000 blue. A maxB of 0 marks a second
// parameter that is hidden, not one that must be 0 (see LimitParams).
struct TagStyleRow {
    const char* face;
    int paramA, paramB;
    COLORREF colours[4];
    int minA, maxA, minB, maxB;
};

// The row number is the style index, so a row put in the middle would give every later style its
// neighbour's defaults and ranges.
const TagStyleRow kTagStyles[CTag::kStyleCount] = {
    {"Utopia", 8, 3, {0xFFFFFF, 0x79E3B1, 0x007F00, kNone}, 1, 16, 1, 7},
    {"Exponat", 13, 10, {0xEBEBFF, 0xE1E1FF, 0x6D6D6D, kNone}, 1, 20, 1, 20},
    {"Harpune", 75, 3, {0x00FFFF, 0x000000, kNone, kNone}, 50, 100, 1, 10},
    {"Harpune", 75, 7, {0x00FFFF, 0x000000, 0x000000, kNone}, 50, 100, 1, 10},
    {"Cremona", 10, 0, {0xFFFFFF, 0x007FFF, kNone, kNone}, 1, 20, 0, 0},
    {"Arial", 4, 27, {0x7CE6F7, 0x06648D, 0x64B7FC, 0xFFFFFF}, 0, 10, 1, 50},
    {"Friz Quadrata", 3, 4, {0x0000FF, 0x007F00, 0x00FFFF, 0x007FFF}, 1, 16, 1, 7},
    {"Courier New", 100, 10, {0xFFD479, 0x60502D, kNone, kNone}, 60, 100, 2, 25},
    {"Mendoza Roman ITC", 72, 5, {0x00FFFF, 0x000000, kNone, kNone}, 1, 100, 1, 10},
    {"Mendoza Roman ITC", 80, 3, {0x00FFFF, 0x000000, kNone, kNone}, 1, 100, 1, 6},
    {"Charlotte", 80, 3, {0x00FFFF, 0x000000, kNone, kNone}, 50, 100, 1, 10},
    {"Arial", 7, 15, {0xFFFFFF, 0x000000, kNone, kNone}, 1, 20, 1, 40},
    {"Friz Quadrata", 15, 10, {0x00FFFF, 0x007FFF, kNone, kNone}, 1, 20, 1, 40},
    {"Harpune", 15, 10, {0x00FFFF, 0x000000, 0x0000FF, kNone}, 1, 20, 1, 40},
    {"Chinese", 4, 2, {0x00007F, 0x7F0000, 0x007F00, 0xFF0000}, 1, 20, 0, 5},
    {"Napoli-Medium", 50, 315, {0xFFFFFF, 0x7F0000, 0xFFFFFF, kNone}, 1, 50, 0, 0},
    {"Lugano", 10, 2, {0xFFFFFF, 0x6C5D0E, kNone, kNone}, 1, 30, 1, 6},
    {"Charlotte Sans", 30, 20, {0x00007F, kNone, kNone, kNone}, 3, 100, 0, 100},
    {"Isfahan", 30, 8, {0xFF0000, kNone, kNone, kNone}, 3, 100, 0, 16},
    {"Korinth-Medium", 5, 45, {0x007F7F, kNone, kNone, 0x007F7F}, 0, 50, 0, 360},
    {"Arial", 7, 2, {kNone, kNone, kNone, 0xA57D4B}, 7, 7, 0, 20},
    {"Old English", 6, 10, {kNone, kNone, kNone, kNone}, 1, 6, 1, 100},
};

// A hidden second parameter still has a meaning (an angle): it is kept
// within a turn.
constexpr int kHiddenParamLimit = 360;

int s_buildCount = 0;

// The face table of resources/TagFonts.txt, read once.
const std::map<CString, CString>& TagFontTable()
{
    // The lambda runs at the first call and its result stays for the life of the process. If the
    // file does not open, the table stays empty and ResolveFace falls through to "Arial".
    static const std::map<CString, CString> table = [] {
        std::map<CString, CString> t;
        QFile file(QStringLiteral(":/pavonel/wordart/TagFonts.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return t;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            const int eq = int(line.indexOf('='));
            // eq is -1 without an equals sign and 0 with an empty key; both are skipped. "A = B"
            // gives the key "A" and the value "B", and a later line with the same key replaces the
            // earlier one.
            if (line.isEmpty() || line.startsWith('#') || eq <= 0)
                continue;
            t[CString(line.left(eq).trimmed().constData())] = CString(line.mid(eq + 1).trimmed().constData());
        }
        return t;
    }();
    return table;
}

// Clearing the whole buffer and copying at most size - 1 characters guarantees the terminator,
// which strncpy leaves out when the source is too long: a 32-byte buffer takes 31 characters. size
// must be at least 1, and face must not point into dest, since dest is cleared first.
void CopyFace(char* dest, size_t size, const char* face)
{
    std::memset(dest, 0, size);
    std::strncpy(dest, face, size - 1);
}

bool IsColourGroup(int group) { return group == 0 || (group >= 8 && group <= 11) || group == 15; }

// A character of a piece whose record lost its outline (cloned records
// that were rebuilt without one) reads it again, so that it draws.
void TagRepairChar(CDraw* p)
{
    CTTChar* pChar = CTTChar::AsTTChar(p);
    // A space or control character has no points by nature, so an empty outline is no sign of loss
    // there. A character that still has flat points is left as it is.
    if (!pChar || pChar->IsControlChar() || pChar->GetCode() == ' ' || pChar->Glyph().m_nFlatPoints > 0)
        return;
    pChar->BuildOutline();
    pChar->FlattenOutline();
}

// A piece is either a text block, whose characters are repaired one by one, or a single object. A
// figure that is no character falls out at the null test in TagRepairChar.
void TagRepairPiece(CDraw* pPiece)
{
    if (auto* pBlock = dynamic_cast<CTTBlock*>(pPiece)) {
        for (POSITION pos = pBlock->FirstTextPos(); pos; pBlock->NextTextPos(pos))
            TagRepairChar(pBlock->GetChildAtPos(pos));
        return;
    }
    TagRepairChar(pPiece);
}

unsigned s_fixedSeed = 0;
// One state serves all word arts, so a build must call SeedRandom before its first draw and finish
// its draws before another object seeds.
unsigned s_randomState = 1;

} // namespace

// -- Generator. --

void tagrandom::Seed(unsigned seed) { s_randomState = seed; }

// The unsigned product wraps at 32 bits, which the sequence relies on. From state 1 the new state
// is 214013 + 2531011 = 2745024, and shifted right by 16 it gives 41. Results run from 0 to 32767.
int tagrandom::Next()
{
    s_randomState = s_randomState * 214013u + 2531011u;
    return int((s_randomState >> 16) & 0x7FFF);
}

unsigned tagrandom::BuildSeed() { return s_fixedSeed ? s_fixedSeed : unsigned(std::time(nullptr)); }

void tagrandom::FixSeedForTest(unsigned seed) { s_fixedSeed = seed; }

void CTag::SeedRandom()
{
    // 0 means that no seed has been drawn yet, so a drawn seed is raised to at least 1; otherwise
    // the next call would draw another and the random choices would change between rebuilds.
    if (m_nSeed == 0)
        m_nSeed = std::max(tagrandom::BuildSeed(), 1u);
    tagrandom::Seed(m_nSeed);
}

// -- Life. --

CTag::CTag()
{
    m_font.lfWeight = 400;
    CopyFace(m_font.lfFaceName, LF_FACESIZE, "Arial");
}

CTag::~CTag()
{
    delete m_pText;
    m_pText = nullptr;
}

int CTag::BuildCount() { return s_buildCount; }
void CTag::CountBuild() { ++s_buildCount; }

// Any number other than 1, 2 or 3 answers the shadow colour.
COLORREF CTag::Colour(int n) const
{
    switch (n) {
    case 1: return m_settings.m_fillColor;
    case 2: return m_settings.m_secondColor;
    case 3: return m_settings.m_lineColor;
    default: return m_settings.m_shadowColor;
    }
}

// -- Style table. --

void CTag::GetStyleDefaults(int index, STagStyle& record)
{
    record.fillColour = record.secondColour = record.lineColour = record.shadowColour = kNone;
    record.shape = kShapeNone;
    record.radius = 0;
    record.paramB = 0;
    CString face;
    // As unsigned, a negative index becomes a very large number, so one comparison refuses both
    // ends. The plain CTag index of -1 thus gets no colours and an empty face.
    if (unsigned(index) < unsigned(kStyleCount)) {
        const TagStyleRow& row = kTagStyles[index];
        face = row.face;
        record.paramA = row.paramA;
        record.paramB = row.paramB;
        record.fillColour = row.colours[0];
        record.secondColour = row.colours[1];
        record.lineColour = row.colours[2];
        record.shadowColour = row.colours[3];
    }
    // 0 is ANSI_CHARSET: with such a keyboard the table's face stands. For any other character set
    // the application is asked for a substitute.
    record.charSet = CharsetFromLangId(GetKeyboardLanguageId());
    if (record.charSet != 0)
        face = AppState().GetFontSubstitute(face, "Arial");
    CopyFace(record.faceName, sizeof(record.faceName), face);
}

void CTag::GetParamRanges(int index, int& minA, int& maxA, int& minB, int& maxB)
{
    // An index without a row, such as CTag's own -1, gets 1 to 100 for both parameters.
    if (unsigned(index) >= unsigned(kStyleCount)) {
        minA = minB = 1;
        maxA = maxB = 100;
        return;
    }
    const TagStyleRow& row = kTagStyles[index];
    minA = row.minA;
    maxA = row.maxA;
    minB = row.minB;
    maxB = row.maxB;
}

// The wanted face comes first, then its entry in the substitution table, and each must be
// installed for the character set. The final "Arial" is returned without that test.
CString CTag::ResolveFace(const CString& face, BYTE charSet)
{
    if (!face.IsEmpty() && AppState().HasFont(face, charSet))
        return face;
    const auto& table = TagFontTable();
    if (auto it = table.find(face); it != table.end() && AppState().HasFont(it->second, charSet))
        return it->second;
    return "Arial";
}

// The lower limit is 0, not the table's minimum: in style 2 (50 to 100) a first parameter of 120
// becomes 100, while 20 stays 20. The inner std::max keeps the upper limit from falling below the
// lower one, which std::clamp does not allow.
void CTag::LimitParams()
{
    int minA, maxA, minB, maxB;
    GetParamRanges(GetStyleIndex(), minA, maxA, minB, maxB);
    // Without this a hidden parameter would be clamped to 0. Style 15 has maxB 0 and a default of
    // 315, which survives under the limit of 360.
    if (maxB == 0)
        maxB = kHiddenParamLimit;
    m_nParamA = std::clamp(m_nParamA, 0, std::max(maxA, 0));
    m_nParamB = std::clamp(m_nParamB, 0, std::max(maxB, 0));
}

// -- Parameters and building. --

void CTag::SetParams(CTTBlock* pSource, STagStyle record)
{
    // The colours go in before the build because BuildOutlines takes none as arguments; a style
    // finds them in m_settings. The record is passed by value, so ending its face name below does
    // not touch the caller's.
    m_settings.m_fillColor = record.fillColour;
    m_settings.m_secondColor = record.secondColour;
    m_settings.m_lineColor = record.lineColour;
    m_settings.m_shadowColor = record.shadowColour;
    record.faceName[sizeof(record.faceName) - 1] = 0;
    BuildOutlines(pSource, record.charSet, record.faceName, record.paramA, record.paramB, record.shape,
                  record.radius);
    RepairPieces();
}

void CTag::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                         int radius)
{
    CountBuild();
    // The source stays the caller's; a clone is kept. It is made before the old text is deleted,
    // so a failed clone leaves the old text in place. Passing the private text itself counts as no
    // change.
    if (pSource && pSource != m_pText) {
        auto* pClone = static_cast<CTTBlock*>(pSource->Clone());
        if (pClone) {
            delete m_pText;
            m_pText = pClone;
            m_pText->SetParent(nullptr);
            // The clone's typing format replaces the whole font, so this must come before the face
            // and character set below, which are meant to win over it.
            m_font = m_pText->m_lfTyping;
            for (POSITION pos = m_pText->FirstTextPos(); pos; m_pText->NextTextPos(pos))
                if (CDraw* pChar = m_pText->GetChildAtPos(pos); pChar && pChar->IsTTChar())
                    pChar->DiscardExtrusionObject();
        }
    }
    if (face) {
        CopyFace(m_font.lfFaceName, LF_FACESIZE, face);
        m_font.lfCharSet = charSet;
    }
    // The two values count as a pair: (0, 5) stores both, while (0, 0) keeps both stored ones.
    if (paramA != 0 || paramB != 0) {
        m_nParamA = paramA;
        m_nParamB = paramB;
        LimitParams();
    }
    // kShapeNone is stored like any other value and makes MakeTextCopy take the deformation off;
    // kShapeKeep leaves the stored code alone.
    if (shape != kShapeKeep)
        m_nShape = shape;
    if (radius > 0)
        m_nRadius = radius;
}

// Bends the private text around a circle centred on its bounds. The lowest two bits of the shape
// code choose the variant, so 20, 21, 22 and 23 give the flag values 3, 11, 35 and 43. The text
// must exist; MakeTextCopy checks that before calling.
void CTag::ApplyCircleDeformation()
{
    const bool b0 = m_nShape & 1, b1 = m_nShape & 2;
    CRect rc;
    m_pText->GetTextBounds(&rc, FALSE);
    const double w = rc.Width();
    const CPoint c = rc.CenterPoint();
    // Keeps the divisions below from dividing by zero when no radius is set.
    const double r = std::max(m_nRadius, 1);
    // Half the angle the text's width covers on the circle, signed by the alignment. A width of
    // 200 on a radius of 100 gives -1 radian for alignment 0, 0 for alignment 3 and +1 for the
    // others.
    double a = m_pText->m_nAlignment == 0 ? -w / (2 * r) : m_pText->m_nAlignment == 3 ? 0.0 : w / (2 * r);
    // Taking the angle from pi keeps its sine and turns its cosine round, so the first handle
    // moves to the other side of the centre vertically. With the angle -1 and radius 100 it lies
    // at (c.x + 84, c.y - 54) when b0 is set and at (c.x + 84, c.y + 54) when it is not.
    if (!b0)
        a = std::numbers::pi - a;
    if (a < -std::numbers::pi)
        a += 2 * std::numbers::pi;
    else if (a > std::numbers::pi)
        a -= 2 * std::numbers::pi;
    POINT handles[3] = {
        {c.x - LONG(std::trunc(m_nRadius * std::sin(a))), c.y - LONG(std::trunc(m_nRadius * std::cos(a)))},
        {c.x, c.y},
        {3 + 8 * int(b0) + 32 * int(b1), 0},
    };
    m_pText->SetDeformation(kTransfoSpesCercle2, handles);
}

std::unique_ptr<CTTBlock> CTag::StartBuild(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB,
                                           int shape, int radius, double& size, BOOL upper, BOOL bold, BOOL italic)
{
    // The CTag:: prefix is essential: a plain call would be virtual and enter the style's own
    // BuildOutlines again, which is where StartBuild is meant to be called from, without end.
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CTTBlock* pCopy = nullptr;
    size = MakeTextCopy(&pCopy, upper, bold, italic);
    return std::unique_ptr<CTTBlock>(pCopy);
}

// Works in two stages: a pending deformation goes onto the private text itself, where it stays,
// and case, joins and character format go onto the clone, so the private text keeps its own. The
// caller owns the copy; without a private text it is null and the size 0.
double CTag::MakeTextCopy(CTTBlock** ppCopy, BOOL upper, BOOL bold, BOOL italic)
{
    *ppCopy = nullptr;
    if (!m_pText)
        return 0.0;
    const CString face(m_font.lfFaceName, int(strnlen(m_font.lfFaceName, LF_FACESIZE)));
    // A face that is not installed builds in its substitute rather than
    // leaving the word art without pieces.
    const CFontCaract font(ResolveFace(face, m_font.lfCharSet), m_font.lfCharSet);
    // Any code but kShapeApplied means the deformation now on the text is out of date. With
    // kShapeNone it is removed and nothing takes its place.
    if (m_nShape != kShapeApplied && m_pText->m_pDeformation)
        m_pText->RemoveDeformation();
    if (m_nShape >= 0) {
        if (m_nShape < 20) {
            POINT handles[16];
            m_pText->GetPresetShapeHandles(handles, m_nShape);
            m_pText->SetDeformation(kTransfoSpesLibre, handles);
        } else {
            ApplyCircleDeformation();
        }
        m_pText->ApplyDeformation(TRUE);
        // Records that the text now carries the deformation. The next Rebuild passes kShapeKeep,
        // finds this code and neither removes the deformation nor puts it on a second time.
        m_nShape = kShapeApplied;
    }
    auto* pCopy = static_cast<CTTBlock*>(m_pText->Clone());
    if (!pCopy)
        return 0.0;
    pCopy->SetParent(nullptr);
    // Read before the format call below, so it is the size the private text was typed in.
    const double size = pCopy->m_dTypingSize;
    if (upper)
        pCopy->ChangeCase(0);
    CSettings joins;
    joins.m_lineJoin = 1;
    joins.m_lineCap = 2;
    pCopy->ApplySettings(joins, 1, TRUE);
    pCopy->ApplySettings(joins, 2, TRUE);
    pCopy->SetSelectionCharFormat(bold, italic, FALSE, &font, 0.0, 0.0, 0x17);
    // The new format leaves the outlines to be built: the pieces are cut
    // from them and drawn along them.
    for (POSITION pos = pCopy->FirstTextPos(); pos; pCopy->NextTextPos(pos))
        if (CTTChar* pChar = CTTChar::AsTTChar(pCopy->GetChildAtPos(pos)))
            pChar->EnsureOutline();
    *ppCopy = pCopy;
    return size;
}

void CTag::DeletePieces()
{
    for (CDraw* pPiece : Pieces())
        RemoveChild(pPiece, 2);
}

// Returns a list of its own, so DeletePieces can remove children while it loops without disturbing
// a walk through m_records. Records without a child are skipped.
std::vector<CDraw*> CTag::Pieces()
{
    std::vector<CDraw*> pieces;
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* p = m_records.GetNext(pos).pChild)
            pieces.push_back(p);
    return pieces;
}

// All insertions are at the head, so layout point, offset and child keep the same place in their
// lists. The piece added last lies in front: a style must add its rearmost piece first.
void CTag::AddPiece(CDraw* pPiece, CPoint layout, CPoint offset)
{
    pPiece->SetParent(this);
    AddUntransformedOffsetHead(&layout);
    AddOffsetHead(&offset);
    AddChildHead(offset.x, offset.y, pPiece);
}

void CTag::Rebuild()
{
    DeletePieces();
    // Every argument here is a "keep" value, and the character set is ignored because the face is
    // null. The call is virtual, so the style's build runs with the stored state.
    BuildOutlines(nullptr, 0, nullptr, 0, 0, kShapeKeep, 0);
    RepairPieces();
}

void CTag::RepairPieces()
{
    for (CDraw* pPiece : Pieces())
        TagRepairPiece(pPiece);
}

// -- Text. --

BOOL CTag::GetTagText(CString& text)
{
    text.Empty();
    if (m_pText)
        m_pText->GetText(text, 1);
    return !text.IsEmpty();
}

void CTag::SetText(const CString& text)
{
    // Without a private text there is nothing to edit, so one is made in the stored font. The
    // empty record leaves the stored parameters and radius as they are, but sets the shape to
    // none.
    if (!m_pText) {
        InitFromText(text, m_font.lfCharSet, CString(m_font.lfFaceName), STagStyle{});
        return;
    }
    m_pText->SetText(text, TRUE);
    Rebuild();
}

void CTag::InitFromText(const CString& text, BYTE charSet, const CString& face, const STagStyle& record, double size)
{
    LOGFONT lf = m_font;
    CopyFace(lf.lfFaceName, LF_FACESIZE, face);
    lf.lfCharSet = charSet;
    lf.lfHeight = int(size);
    if (lf.lfWeight == 0)
        lf.lfWeight = 400;
    CSettings plain;
    plain.m_fillColor = plain.m_lineColor = RGB(0, 0, 0);
    plain.m_fillKind = kFillSolid;
    auto block = std::make_unique<CTTBlock>();
    // Text with line breaks takes two steps: the block is first built empty, which gives it the
    // font and settings, and SetText then puts the lines in. A single line goes straight into
    // BuildFromString.
    const bool breaks = text.FindOneOf("\r\n") >= 0;
    block->BuildFromString(breaks ? CString() : text, &lf, 1.0, plain, 1);
    block->SetEditState(0);
    if (breaks)
        block->SetText(text, TRUE);
    block->RecalcLayout(0);
    STagStyle r = record;
    // The face and character set given as arguments replace the record's own, because SetParams
    // would otherwise lay the record's over those of the new block.
    CopyFace(r.faceName, sizeof(r.faceName), face);
    r.charSet = charSet;
    // The old pieces go before the new build so that the two sets do not mix. SetParams clones the
    // block, which is freed at the end of this function.
    DeletePieces();
    SetParams(block.get(), r);
}

// -- Drawing-object operations. --

void CTag::GetTypeName(CString& name) { name.LoadString(IDS_TAG); }

BOOL CTag::GetBoundRect(RECT* pRect, BOOL)
{
    *pRect = m_rect;
    return TRUE;
}

int CTag::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect, POINT* pChildOffset,
                        CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    // Calls CDraw's version directly, past the immediate base CComplexDraw, so that the word art
    // answers as a single object.
    return CDraw::HitTestSelect(x, y, ppFound, pOrigin, bSelect, pChildOffset, pDC, zoom, xOrigin, yOrigin);
}

CDraw* CTag::FindByName(const CString& text, int mode) { return CDraw::FindByName(text, mode); }

void CTag::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    if (!m_pText)
        return;
    m_pText->Transform(op, bAboutCentre, bRecord, bRelayout);
    Rebuild();
}

CDraw* CTag::Clone()
{
    CDraw::Clone();
    // Makes an object of the same style class. The index must be 0 to 21; a plain CTag, with its
    // index of -1, yields null here and so cannot be cloned.
    CTag* pNew = CreateFromStyle(GetStyleIndex());
    if (!pNew)
        return nullptr;
    CDraw::CopyTo(pNew);
    // The pieces are copied as they are, not built again: a build draws its
    // random choices afresh, and a printed copy must look like the page.
    if (m_pText) {
        pNew->m_pText = static_cast<CTTBlock*>(m_pText->Clone());
        if (pNew->m_pText)
            pNew->m_pText->SetParent(nullptr);
    }
    // The state is copied field by field, so a new member has to be added here too. A shape code
    // of kShapeApplied stays true in the copy, since the cloned text brings its deformation along.
    pNew->m_font = m_font;
    pNew->m_nParamA = m_nParamA;
    pNew->m_nParamB = m_nParamB;
    pNew->m_nShape = m_nShape;
    pNew->m_nRadius = m_nRadius;
    pNew->m_nSeed = m_nSeed;
    pNew->SetComplexType(GetComplexType());
    CopyChildrenInto(pNew, [](CDraw* pPiece) { return pPiece->Clone(); });
    pNew->RecalcBounds(0, 0, 2);
    return pNew;
}

void CTag::ApplySettings(CSettings settings, int group, BOOL)
{
    if (!IsColourGroup(group))
        return;
    m_settings.m_fillColor = settings.m_fillColor;
    m_settings.m_secondColor = settings.m_secondColor;
    m_settings.m_lineColor = settings.m_lineColor;
    m_settings.m_shadowColor = settings.m_shadowColor;
    ApplyColours();
}

void CTag::GetStyleRecord(STagStyle& record)
{
    CopyFace(record.faceName, sizeof(record.faceName), m_font.lfFaceName);
    record.charSet = m_font.lfCharSet;
    record.paramA = m_nParamA;
    record.paramB = m_nParamB;
    // After a build with a deformation this is kShapeApplied (-3), not the code first chosen.
    // Handing the record back to SetParams without a new source therefore keeps the deformation as
    // it is.
    record.shape = m_nShape;
    record.fillColour = m_settings.m_fillColor;
    record.secondColour = m_settings.m_secondColor;
    record.lineColour = m_settings.m_lineColor;
    record.shadowColour = m_settings.m_shadowColor;
    record.radius = m_nRadius;
}

// -- The transformation list: the private text's. --

void CTag::GetFirstTransformPosition(POSITION& pos)
{
    pos = nullptr;
    if (m_pText)
        m_pText->GetFirstTransformPosition(pos);
}

CTransfItem* CTag::GetNextTransform(POSITION& pos) { return m_pText ? m_pText->GetNextTransform(pos) : nullptr; }

void CTag::GetLastTransformPosition(POSITION& pos)
{
    pos = nullptr;
    if (m_pText)
        m_pText->GetLastTransformPosition(pos);
}

CTransfItem* CTag::GetPrevTransform(POSITION& pos) { return m_pText ? m_pText->GetPrevTransform(pos) : nullptr; }

void CTag::RemoveTransform(const CTransfItem* pKey)
{
    if (!m_pText)
        return;
    m_pText->RemoveTransform(pKey);
    // The private text has to work out its geometry again from the remaining transformations
    // before the pieces are cut from it. It must be called on the text, since CTag's own
    // TransformGeometry does nothing.
    m_pText->TransformGeometry(TRUE, TRUE);
    Rebuild();
}

void CTag::RemoveAllTransforms()
{
    if (!m_pText)
        return;
    m_pText->RemoveAllTransforms();
    m_pText->TransformGeometry(TRUE, TRUE);
    Rebuild();
}

void CTag::RemoveTransformAt(int index)
{
    if (!m_pText)
        return;
    m_pText->RemoveTransformAt(index);
    m_pText->TransformGeometry(TRUE, TRUE);
    Rebuild();
}

// -- Archive. --

void CTag::Serialize(CArchive& ar)
{
    CComplexDraw::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pText);
        ar << CString(m_font.lfFaceName, int(strnlen(m_font.lfFaceName, LF_FACESIZE)));
        ar << BYTE(m_font.lfCharSet);
        // Negative shape codes survive the cast: -1 is written as 0xFFFFFFFF and int() below turns
        // it back into -1. The order of these fields is the file format.
        ar << DWORD(m_nParamA) << DWORD(m_nParamB) << DWORD(m_nShape) << DWORD(m_nRadius);
        return;
    }
    delete m_pText;
    // Cleared before reading, so that if ReadObject throws, the destructor does not delete the old
    // text a second time.
    m_pText = nullptr;
    m_pText = static_cast<CTTBlock*>(ar.ReadObject(RUNTIME_CLASS(CTTBlock)));
    CString face;
    BYTE charSet = 0;
    ar >> face >> charSet;
    if (m_pText) {
        m_pText->SetParent(nullptr);
        // Gives weight, height and the rest from the text; the stored face and character set then
        // replace those two fields, so they must follow.
        m_font = m_pText->m_lfTyping;
    }
    CopyFace(m_font.lfFaceName, LF_FACESIZE, face.Left(LF_FACESIZE - 1));
    m_font.lfCharSet = charSet;
    // A face the table stands a free face in for needs no question: the
    // build takes the substitute and the document keeps its face.
    if (TagFontTable().count(CString(m_font.lfFaceName)) == 0)
        UserServices().SubstituteMissingFont(m_font);
    DWORD a = 0, b = 0, shape = 0, radius = 0;
    ar >> a >> b >> shape >> radius;
    m_nParamA = int(a);
    m_nParamB = int(b);
    m_nShape = int(shape);
    m_nRadius = std::max(int(radius), 0);
    // Values from a file can be anything: 0xFFFFFFFF reads as -1 and becomes 0, and one above the
    // style's maximum is brought down to it.
    LimitParams();
}

// -- Text from outside. --

void CTag::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*)
{
    // The cast matters where char is signed: the mark 0xB5 would otherwise be compared as -75. A
    // name without the mark leaves the text alone.
    if (m_strName.IsEmpty() || BYTE(m_strName[0]) != kFieldMark)
        return;
    RecalcBounds(0, 0, 0);
    SetText(CTTBlock::EvaluateMergeName(m_strName, pSource));
}

BOOL CTag::ReplaceText(const CString& find, const CString& replacement, BOOL bWhole)
{
    CString text;
    GetTagText(text);
    CString result = text;
    if (bWhole) {
        if (text != find)
            return FALSE;
        result = replacement;
    } else {
        // An empty search text is refused here, though with bWhole it matches an empty word art.
        // Otherwise every occurrence is replaced: "a" by "x" turns "abab" into "xbxb".
        if (find.IsEmpty() || text.Find(find) < 0)
            return FALSE;
        result.Replace(find, replacement);
    }
    // Replacing a text by itself reports no change and saves a rebuild.
    if (result == text)
        return FALSE;
    SetText(result);
    return TRUE;
}

BOOL CTag::LoadContextMenu(ZqMenu& menu)
{
    if (!menu.LoadMenu(IDR_MENU_TAG))
        return FALSE;
    // The hyperlink entry is added just for HTML mail, after the items from the resource.
    if (AppState().IsHtmlMail()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
    }
    return TRUE;
}

void CTag::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (LoadContextMenu(menu))
        TrackObjectMenu(menu, {100, 564, 620, 635, 719, 555}, pWnd, point);
}
