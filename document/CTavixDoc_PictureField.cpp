// The picture of a merge field filled from a file: the placeholder's name
// carries the options (fit and alignment, colour, turn, repeat) around the
// field reference.
#include "document/CTavixDoc.h"

#include "document/AppFolders.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/ContentKinds.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "pictures/CForeBmp.h"
#include "pictures/CTvxEmf.h"
#include "pictures/CTvxWmf.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadBitmap.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// No field repeats its picture more often than this.
constexpr int kMaxPictureCopies = 1000;
// The grey-tones effect.
constexpr int kGreyEffect = 7;
// A text picture made without the placeholder file: 150 dots per inch
// (an inch is 2,540,000 units), its sides held to what a label needs.
constexpr double kTextCanvasPixelsPerUnit = 150 / 2540000.0;
constexpr int kMaxTextCanvas = 4000;

// The number written after a tag, within `length` characters.
std::optional<int> NumberAfter(const CString& name, const char* tag, int length)
{
    // The first occurrence of the tag decides, wherever it stands in the name.
    const int at = name.Find(tag);
    if (at < 0)
        return std::nullopt;
    // A minus sign counts among the `length` characters: with length 3, "ROT-90" reads as -90. The
    // callers' limits of 3 and 9 characters also keep the value within an int.
    const CString digits = name.Mid(at + int(std::strlen(tag)), length);
    int i = 0;
    const bool negative = i < digits.GetLength() && digits[i] == '-';
    if (negative)
        ++i;
    long value = 0;
    const int first = i;
    // The cast matters because isdigit is undefined for negative char values, which accented
    // letters can have.
    for (; i < digits.GetLength() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i)
        value = value * 10 + (digits[i] - '0');
    // A tag without digits gives no value rather than 0, so the caller picks the default.
    if (i == first)
        return std::nullopt;
    return int(negative ? -value : value);
}

bool NameHasTag(const CString& name, const char* tag) { return name.Find(tag) >= 0; }

void AddGreyTones(CTvxBmp* pPicture)
{
    SEffet grey;
    grey.m_nType = kGreyEffect;
    pPicture->AddEffect(grey, TRUE);
}

// "notfound.jpg" (or a plain canvas at the placeholder's size without it)
// with the field's value written on it.
bool LoadMissingPicture(CForeBmp* pPicture, const CString& value, CSize size)
{
    CString placeholder;
    bool loaded = AppState().ResolveResourcePath(placeholder, nullptr, "notfound.jpg", kResProgramFolder,
                                                 kFindCachedOnly) &&
                  pPicture->LoadImageFile(placeholder, 0);
    if (!loaded) {
        // A side of 5,080,000 units (2 inches) gives about 300 pixels. The lower bound of 1 keeps
        // a placeholder without width or height from asking for an empty bitmap.
        const auto pixels = [](int length) {
            return std::clamp(int(length * kTextCanvasPixelsPerUnit), 1, kMaxTextCanvas);
        };
        struct_LEAD_Bitmap canvas;
        if (L_CreateBitmap(&canvas, pixels(size.cx), pixels(size.cy), 24) != SUCCESS)
            return false;
        L_FillBitmap(&canvas, RGB(0xFF, 0xFF, 0xFF));
        loaded = pPicture->LoadFromBitmap(0, 0, canvas);
        L_FreeBitmap(&canvas);
    }
    return loaded && pPicture->MakeTextPicture(value);
}

// The page's selection holds the object alone while an operation applies,
// about the selection's top-left corner or about its centre.
void TransformAlone(CPage* pPage, CDraw* pObject, COperation op, bool bAboutCentre)
{
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    // Whatever was selected before must go first, or it would be transformed along with the
    // object.
    pSelection->EmptyLists();
    pPage->SelectObject(pObject, FALSE);
    // The centre is taken after the object is selected, since it comes from the selection's
    // rectangle. The operation is passed by value, so the caller's copy keeps its own centre.
    if (bAboutCentre) {
        CRect r;
        pSelection->GetRect(&r);
        op.m_center = r.CenterPoint();
    }
    pSelection->Transform(op, bAboutCentre, TRUE, TRUE);
    pSelection->PushOffsetsToParents(TRUE);
    pSelection->EmptyLists();
    // The callers read the object's rectangle next and need its new extent.
    pObject->RecalcBounds(0, 0, 0);
}

CRect ObjectRect(CDraw* pObject)
{
    CRect r;
    pObject->GetRect(&r);
    return r;
}

} // namespace

// Ends in one of four ways: an empty path removes the placeholder, a picture placeholder loads the
// file itself, any other is replaced by a new object, and a failed load leaves it in place. A path
// starting with "<" that reaches the bitmap branch is text to write on a picture, not a file.
void CTavixDoc::CreatePictureObject(const CString& path, CDraw* pFrame)
{
    CPage* pPage = pFrame ? pFrame->GetPage() : nullptr;
    CComplexDraw* pParent = CComplexDraw::AsComplex(pFrame ? pFrame->GetParent() : nullptr);
    if (!pPage || !pParent)
        return;
    CPage* pPrevious = m_pCurrentPage;
    m_pCurrentPage = pPage;
    // Puts the previous current page back on every return below. The selection is emptied first,
    // because it is reached through m_pCurrentPage while that still points to the placeholder's
    // page.
    struct Restore {
        CTavixDoc* doc;
        CPage* page;
        ~Restore()
        {
            doc->m_pCurrentPage->GetSelectionGroup()->EmptyLists();
            doc->m_pCurrentPage = page;
        }
    } restore{this, pPrevious};

    pFrame->RecalcBounds(0, 0, 0);
    if (path.IsEmpty()) {
        pFrame->OnRemovedFromPage();
        pParent->RemoveChild(pFrame, 1);
        return;
    }
    // The name and, below, the rectangle are copied now: the sizing, turning and repeating steps
    // still need them once the placeholder has been replaced.
    const CString name = pFrame->GetInternalName();
    CString upper = path;
    upper.MakeUpper();
    const bool enhanced = upper.Right(4) == ".EMF";
    const bool metafile = enhanced || upper.Right(4) == ".WMF";
    const bool grey = NameHasTag(name, "B&W"), mono = NameHasTag(name, "MONO");
    const bool turned = NameHasTag(name, "ROT") || NameHasTag(name, "MIR");
    const CRect frame = ObjectRect(pFrame);

    CDraw* pNew = nullptr;
    if (!metafile && pFrame->IsPicture()) {
        // A picture placeholder takes the file itself.
        auto* pPicture = dynamic_cast<CTvxBmp*>(pFrame);
        // "Q" wins over "Max" when the name has both, and a name with neither loads with fit 1.
        const int fit = NameHasTag(name, "Q") ? 0 : NameHasTag(name, "Max") ? 2 : 1;
        if (!pPicture || !pPicture->LoadImageFile(path, fit))
            return;
        if (grey)
            AddGreyTones(pPicture);
        // The placeholder goes on as the new object, so it skips the sizing below but is still
        // turned and repeated.
        pNew = pFrame;
    } else {
        // Grey wins over mono for the mode. The number counts only with "MONO": "MONO120" gives
        // 120, and a missing or negative number gives 0.
        const int mode = grey ? 2 : mono ? 3 : 0;
        const int value = mono ? std::max(0, NumberAfter(name, "MONO", 9).value_or(0)) : 0;
        // A metafile stays clip art only when its name asks for no colour change and no turn;
        // otherwise it is left to the conversion below.
        if (metafile && !grey && !mono && !turned) {
            CMetafileObject* pClipart = enhanced ? static_cast<CMetafileObject*>(new CTvxEmf)
                                                 : static_cast<CMetafileObject*>(new CTvxWmf);
            pClipart->SetParent(pPage);
            const BOOL loaded = enhanced ? static_cast<CTvxEmf*>(pClipart)->LoadFile(path, 0, 0)
                                         : static_cast<CTvxWmf*>(pClipart)->LoadFile(path, 0, 0);
            if (loaded) {
                pClipart->SetInternalName(name);
                pNew = pClipart;
            } else {
                delete pClipart;
            }
        }
        if (metafile) {
            CDraw* pConverted = pPage->ConvertMetafile(path, enhanced, mode, pNew, value);
            // The conversion runs for every metafile, but its result is taken only when no clip
            // art was loaded.
            if (!pNew && pConverted) {
                pNew = pConverted;
                pNew->SetParent(pPage);
                pNew->SetInternalName(name);
            }
        }
        // Reached by bitmap files, by "<" texts and by metafiles that gave neither clip art nor a
        // converted object.
        if (!pNew) {
            auto* pPicture = new CForeBmp;
            pPicture->SetParent(pPage);
            const bool loaded = path.Left(1) == "<" ? LoadMissingPicture(pPicture, path, frame.Size())
                                                    : pPicture->LoadImageFile(path, 0) != 0;
            if (!loaded) {
                delete pPicture;
                return;
            }
            pPicture->SetInternalName(name);
            // A picture made here gets grey tones for both modes, mono included.
            if (mode != 0)
                AddGreyTones(pPicture);
            pNew = pPicture;
        }
        ReplaceObject(pFrame, pNew);
        pNew->RecalcBounds(0, 0, 0);

        // Sized to the placeholder: kept in proportion with "P" and placed
        // as its two alignment letters ask, else stretched over it.
        const int i = name.Left(1) == "\xB5" ? 1 : 0;
        // Positions past the end read as '\0', so a short name is simply not proportional, or is
        // centred where an alignment letter is absent.
        const auto option = [&](int k) { return i + k < name.GetLength() ? name[i + k] : '\0'; };
        const bool proportional = option(0) == 'P';
        const CRect made = ObjectRect(pNew);
        // An empty side on either rectangle would divide by zero below, so such an object keeps
        // its size and place.
        if (made.Width() > 0 && made.Height() > 0 && frame.Width() > 0 && frame.Height() > 0) {
            double sx = double(frame.Width()) / made.Width(), sy = double(frame.Height()) / made.Height();
            CSize size = frame.Size();
            if (proportional) {
                // True when the object is taller in proportion than the placeholder, so the height
                // sets the scale. For a 100 x 100 object in a 400 x 200 placeholder, 200 > 100
                // holds: both factors become 2 and the size 200 x 200.
                if (double(made.Height()) * frame.Width() / frame.Height() > made.Width()) {
                    sx = sy;
                    size.cx = int(double(frame.Height()) * made.Width() / made.Height());
                } else {
                    sy = sx;
                    size.cy = int(double(frame.Width()) * made.Height() / made.Width());
                }
            }
            TransformAlone(pPage, pNew, COperation(6, sx, 0, 0, sy), false);
            // Measured again after the scaling, so the shift starts from where the object's corner
            // really lies.
            CPoint shift = PointDiff(frame.TopLeft(), ObjectRect(pNew).TopLeft());
            if (proportional && !(option(1) == 'T' && option(2) == 'L')) {
                const int dy = frame.Height() - size.cy, dx = frame.Width() - size.cx;
                // The room left over goes before the object: all of it for "B" or "R", none for
                // "T" or "L", half for anything else. In the 400 x 200 example dx is 200, so a
                // centred object moves 100 to the right.
                shift.y += option(1) == 'B' ? dy : option(1) == 'T' ? 0 : dy / 2;
                shift.x += option(2) == 'R' ? dx : option(2) == 'L' ? 0 : dx / 2;
            }
            if (shift != CPoint(0, 0))
                pParent->MoveChild(pNew, shift.x, shift.y);
        }
    }

    // Turned or mirrored about its centre, by the angle after the tag.
    const bool rotate = NameHasTag(name, "ROT");
    if (rotate || NameHasTag(name, "MIR")) {
        // "ROT" is applied alone if the name has "MIR" too. "ROT90" gives pi/2, and a tag without
        // a number gives an angle of 0.
        const double angle = NumberAfter(name, rotate ? "ROT" : "MIR", 3).value_or(0) * std::numbers::pi / 180;
        TransformAlone(pPage, pNew, COperation(rotate ? 1 : 7, angle, 0, 0), true);
    }

    // Copies side by side (or downwards) until the placeholder is covered.
    const int repeat = name.Find("REP");
    // Measured after the turn, so the copies are spaced by the turned object's extent.
    const CRect made = ObjectRect(pNew);
    if (repeat >= 0 && made.Width() > 0 && made.Height() > 0 && frame.Width() > 0 && frame.Height() > 0) {
        // Only an "H" right after "REP" repeats across; any other character, or none, repeats
        // downwards.
        const bool across = repeat + 3 < name.GetLength() && name[repeat + 3] == 'H';
        const double covered = across ? double(frame.Width()) / made.Width() : double(frame.Height()) / made.Height();
        // The object itself is the first of the row, hence the -1. A placeholder 500 wide and an
        // object 200 wide give 2.5, rounded up to 3, so 2 copies. An object that already covers
        // the placeholder gives 0 and the loop does not run.
        const int copies = std::min(int(std::ceil(covered)) - 1, kMaxPictureCopies);
        POINT at;
        pParent->GetDirectChildOffset(&at, pNew);
        for (int k = 1; k <= copies; ++k) {
            CDraw* pCopy = pNew->Clone();
            if (!pCopy)
                break;
            // Each place is counted from the original's offset, not from the copy before it.
            const POINT place{at.x + (across ? k * made.Width() : 0), at.y + (across ? 0 : k * made.Height())};
            // The offset and the child both go in at the head, so that the two lists stay in step.
            pParent->AddOffsetsHead(&place);
            pParent->AddChildHead(place.x, place.y, pCopy);
            pCopy->SetParent(pParent);
        }
    }
}
