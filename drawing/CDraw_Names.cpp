// Internal names: finding objects by name, the list of names and merge
// field references, rewriting names, and filling picture merge fields from
// a data source's record.
#include "drawing/CComplexDraw.h"

#include "document/CAppState.h"
#include "document/ContentKinds.h"
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CListUsedFonts.h"
#include "drawing/CNameRef.h"
#include "drawing/FieldPictures.h"
#include "graphictext/wordart/CTag.h"
#include "platform/afx/CFile.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <cctype>

namespace {

// Treats an object's internal name as a small language: marks and prefixes in it say whether the
// object is filled from a merge field, and from which one. CollectNameRefs lists these references
// for a whole object tree, and FindByName and ReplaceInName search and rewrite the names. For
// pictures, UpdateFields or a direct call leads to ApplyMergeRecord, which resolves the name to a
// value, the value to a path, and has FillPictureField rebuild the picture. Composites pass most
// calls down to their children.
constexpr char kMergeMark = '\xB5';   // the object is filled from a merge field
constexpr char kSuffixMark = '\xAB';  // starts a suffix that exact searches ignore
constexpr char kFrameFieldMark = '\xFE';   // a text frame's field reference
constexpr const char* kResourceValue = "\xA3"; // a picture path under the resources

bool Contains(const CString& text, const char* part) { return text.Find(part) >= 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Mode 0 wants the whole name, or the whole name up to its last suffix mark, so "Logo", the mark
// and "2" match "Logo". Mode 2 finds the text anywhere. Other modes search after the first at
// sign, and a name without one never matches.
bool NameMatches(const CString& name, const CString& text, int mode)
{
    if (mode == 0) {
        if (name == text)
            return true;
        const int suffix = name.ReverseFind(kSuffixMark);
        return suffix >= 0 && name.Left(suffix) == text;
    }
    if (mode == 2)
        return Contains(name, text);
    const int at = name.Find('@');
    return at >= 0 && Contains(name.Mid(at + 1), text);
}

CDocument* DocumentOf(CDraw* pObject)
{
    CPage* pPage = pObject->GetPage();
    return pPage ? pPage->m_pDocument : nullptr;
}

// Null when the object is on no page or its document is of another class, so callers test the
// result before use.
CTavixDoc* TavixDocumentOf(CDraw* pObject)
{
    CDocument* pDoc = DocumentOf(pObject);
    return pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CTavixDoc)) ? static_cast<CTavixDoc*>(pDoc)
                                                             : nullptr;
}

// The reference is created with new and CObList does not delete its elements, so whoever empties
// the list has to delete them.
void AddRef(CObList* pList, int kind, CDraw* pObject, const CString& field, int value)
{
    auto* pRef = new CNameRef;
    pRef->m_nKind = kind;
    pRef->m_pObject = pObject;
    pRef->m_strName = pObject->GetInternalName();
    pRef->m_strField = field;
    pRef->m_nValue = value;
    pList->AddTail(pRef);
}

// "Y" + 0 or 1 + a digit, with an at sign after the first character.
bool IsYName(const CString& name)
{
    // "Y12@Title" qualifies; "Y1@Title" does not, as its third character is no digit. The length
    // test comes first because the others index into the name.
    return name.GetLength() >= 3 && name[0] == 'Y' && (name[1] == '0' || name[1] == '1') &&
           IsDigit(name[2]) && name.Find('@', 1) >= 1;
}

// Every "<field>" of a frame's text; value 1 when the field ends its line.
void CollectTextFields(CObList* pList, CDraw* pFrame, const CString& text)
{
    const int length = text.GetLength();
    for (int open = text.Find('<'); open >= 0; open = text.Find('<', open + 1)) {
        const int close = text.Find('>', open + 1);
        // An opening bracket that is never closed ends the search; the references found so far
        // stay in the list.
        if (close < 0)
            return;
        int next = close + 1;
        // Spaces after the field do not count: in "<Name>  " followed by a line break, Name still
        // ends its line and gets 1. A field at the very end of the text gets 3.
        while (next < length && text[next] == ' ')
            ++next;
        const char c = next < length ? text[next] : '\0';
        const bool endsLine = c == '\n' || c == '\v' || c == '\r';
        AddRef(pList, 1, pFrame, text.Mid(open + 1, close - open - 1), endsLine ? 1 : 3);
        // The search goes on behind the closing bracket, so a second "<" inside a field does not
        // start another one.
        open = close;
    }
}

// The display text of a field reference's part after '@', by the source's
// one resolver; empty without a source.
CString FieldValue(const CString& part, CMergeDataSource* pSource)
{
    return pSource ? pSource->ResolveReference(part) : CString();
}

// A value starting with the resource mark names a file under the
// program's resources ("£\folder\file"); nothing outside them is opened.
CString ResolveResourceValue(const CString& value)
{
    // The mark and the separator after it are dropped, and the rest is split at its last slash:
    // "fruit\red\apple" gives folder "fruit/red" and file "apple". Without a folder, null is
    // passed on.
    CString relative = value.Mid(2);
    relative.Replace('\\', '/');
    const int slash = relative.ReverseFind('/');
    const CString folder = slash >= 0 ? relative.Left(slash) : CString();
    const CString file = relative.Mid(slash + 1);
    CString path;
    if (file.IsEmpty() ||
        !AppState().ResolveResourcePath(path, folder.IsEmpty() ? nullptr : LPCTSTR(folder), file,
                             kResIllustrations, kFindAndAsk))
        return CString();
    // The path found is checked once more, and one that is not a resource file is dropped.
    return AppState().IsResourceFile(path) ? path : CString();
}

// Only regular files are opened as pictures.
bool IsPictureFile(const CString& path)
{
    CFileStatus status;
    // 0x10 is the directory attribute, so a folder's path does not count as a picture.
    return !path.IsEmpty() && CFile::GetStatus(path, status) && !(status.m_attribute & 0x10);
}

} // namespace

// The part after the at sign must contain "<<": "Photo@<<Portrait>>" is resolved, while
// "Photo@Portrait" gives an empty value, as does a missing source.
CString PictureFieldValue(const CString& name, CMergeDataSource* pSource)
{
    const int at = name.Find('@');
    const CString part = at >= 0 ? name.Mid(at + 1) : CString();
    if (!Contains(part, "<<"))
        return CString();
    return FieldValue(part, pSource);
}

// Returns the path of an existing file or an empty string. With m_strVodevise "/data/list.txt",
// the value "img/a.png" becomes "/data/img/a.png"; a value starting with a slash is taken as it
// is.
CString PictureFieldPath(const CString& value, CMergeDataSource* pSource)
{
    CString path = value;
    // The resource mark is tested first, as such a value does not start with a slash and would
    // otherwise be joined to the source's folder.
    if (path.Find(kResourceValue) == 0) {
        path = ResolveResourceValue(path);
    } else if (!path.IsEmpty() && path[0] != '/' && pSource) {
        // A relative name is the source's neighbour, never the working folder's.
        CString folder = pSource->m_strVodevise;
        const int slash = folder.ReverseFind('/');
        folder = slash >= 0 ? folder.Left(slash + 1) : CString();
        path = folder.IsEmpty() ? CString() : folder + path;
    }
    return IsPictureFile(path) ? path : CString();
}

// -- Base objects --

CDraw* CDraw::FindByName(const CString& text, int mode)
{
    return NameMatches(m_strName, text, mode) ? this : nullptr;
}

// An unnamed object adds nothing. A picture is marked with value 1 when its name contains "Max",
// unless "Mask" occurs in it as well.
void CDraw::CollectNameRefs(CObList* pList)
{
    if (m_strName.IsEmpty())
        return;
    if (IsPicture()) {
        const bool max = Contains(m_strName, "Max") && !Contains(m_strName, "Mask");
        AddRef(pList, 2, this, CString(), max ? 1 : 0);
    } else {
        AddRef(pList, IsBarCode() ? 3 : 4, this, CString(), 0);
    }
}

void CDraw::CollectFonts(CListUsedFonts*) {}

// Each face has one entry, and the flags of later uses are merged into it: flags 1 and then 2
// leave 3.
void AddUsedFont(CListUsedFonts& list, const CString& face, int flags)
{
    for (CUsedFont& font : list.m_fonts)
        if (font.m_face == face) {
            font.m_flags |= flags;
            return;
        }
    list.m_fonts.push_back(CUsedFont{face, flags});
}

void CDraw::RemoveFromName(const CString& text)
{
    if (!text.IsEmpty())
        m_strName.Replace(text, "");
}

// A picture counts as a field when its name starts with the merge mark.
int CDraw::HasFields()
{
    return IsPicture() && !m_strName.IsEmpty() && m_strName[0] == kMergeMark ? 1 : 0;
}

BOOL CDraw::ReplaceInName(const CString& oldText, const CString& newText, int)
{
    if (m_strName.IsEmpty() || oldText.IsEmpty() || !Contains(m_strName, oldText))
        return FALSE;
    m_strName.Replace(oldText, newText);
    // The document counts the objects changed, not the occurrences: a name with the old text in it
    // twice adds one.
    if (CTavixDoc* pDoc = TavixDocumentOf(this))
        ++pDoc->m_nNameReplacements;
    return TRUE;
}

// -- Composites --

CDraw* CComplexDraw::FindByName(const CString& text, int mode)
{
    // The composite itself comes before its children, and each child's subtree is searched before
    // the next child, so the first match in that order wins.
    if (CDraw* pFound = CDraw::FindByName(text, mode))
        return pFound;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* pChild = m_records.GetNext(pos).pChild;
        if (CDraw* pFound = pChild ? pChild->FindByName(text, mode) : nullptr)
            return pFound;
    }
    return nullptr;
}

void CComplexDraw::CollectNameRefs(CObList* pList)
{
    const CString& name = m_strName;
    // An unnamed composite ends the walk here and its children are not visited. A page is the
    // exception, or nothing on it would be listed.
    if (name.IsEmpty() && !IsPage())
        return;
    if (IsTextRect()) {
        // True means that the name did not settle the matter; the frame then goes on to its
        // children and its own name below.
        if (!CollectFrameRefs(pList))
            return;
    } else if (GetTextKind() != 0 || IsTag()) {
        if (IsYName(name)) {
            AddRef(pList, 0, this, CString(), 4);
            return;
        }
        int value = 0;
        if (Contains(name, "FX") && !IsTag() && IsKindOf(RUNTIME_CLASS(CTextDraw))) {
            // The bounds are recalculated before the characters are measured. Other texts and tags
            // report 0 without any measuring.
            RecalcBounds(0, 0, 1);
            value = static_cast<CTextDraw*>(this)->MeasureCharacters();
        }
        AddRef(pList, 0, this, CString(), value);
        return;
    }
    // The children of a picture field are its frame and picture, rebuilt at each fill, so they are
    // not listed as references of their own.
    if (m_nComplexType != kComplexPictureField) {
        for (POSITION pos = m_records.GetHeadPosition(); pos;) {
            CDraw* pChild = m_records.GetNext(pos).pChild;
            if (!pChild || pChild->IsClone() ||
                (pChild->IsPicture() && pChild->GetInternalName() == kResourceValue))
                continue;
            pChild->CollectNameRefs(pList);
        }
    }
    // The composite's own reference follows those of its children.
    if (Contains(name, "@"))
        AddRef(pList, 4, this, CString(), 0);
}

// The records of a text frame's name and text; false when its name says
// all there is.
bool CComplexDraw::CollectFrameRefs(CObList* pList)
{
    // The forms of a name are tried in a fixed order. The merge mark and the Y form end the search
    // at once, whereas the K form adds its reference and goes on, so one frame can yield several.
    const CString& name = m_strName;
    if (!name.IsEmpty() && name[0] == kMergeMark) {
        AddRef(pList, 1, this, CString(), 0);
        return false;
    }
    if (IsYName(name)) {
        AddRef(pList, 1, this, CString(), 4);
        return false;
    }
    const int at = name.Find('@');
    if (name.GetLength() >= 2 && name[0] == 'K' && IsDigit(name[1]) && at > 0)
        AddRef(pList, 1, this, name.Mid(1, at), 5);
    const int last = name.ReverseFind('@');
    // The last at sign counts: "Title@<City>" gives the field "City". If the closing bracket is
    // missing, the rest of the name is the field.
    if (last >= 0 && last + 1 < name.GetLength() &&
        (name[last + 1] == '<' || name[last + 1] == kFrameFieldMark)) {
        const CString rest = name.Mid(last + 2);
        const int close = rest.Find('>');
        AddRef(pList, 1, this, close >= 0 ? rest.Left(close) : rest, 0);
        return false;
    }
    // The class is checked before the cast. A frame of another class, or one without a block, adds
    // no text fields and still returns true.
    CNewBlock* pBlock = IsKindOf(RUNTIME_CLASS(CTextRect))
                            ? static_cast<CTextRect*>(this)->GetBlock()
                            : nullptr;
    if (pBlock)
        CollectTextFields(pList, this, pBlock->GetText());
    return true;
}

void CComplexDraw::CollectFonts(CListUsedFonts* pList)
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->CollectFonts(pList);
}

// The composite's own name stays as it is; the text is removed from the names below it.
void CComplexDraw::RemoveFromName(const CString& text)
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->RemoveFromName(text);
}

BOOL CDraw::ReplaceText(const CString&, const CString&, BOOL) { return FALSE; }

BOOL CComplexDraw::ReplaceText(const CString& find, const CString& replacement, BOOL bWhole)
{
    BOOL changed = FALSE;
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            changed = pChild->ReplaceText(find, replacement, bWhole) || changed;
    // The call stands left of the ||, so each child is processed even after one has reported a
    // change.
    return changed;
}

int CComplexDraw::HasFields()
{
    int count = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            count += pChild->HasFields();
    return count;
}

// A composite with the merge mark is filled as a whole and reports TRUE even when the document has
// no source; its children are not asked. Otherwise |= lets each child update itself, whatever the
// earlier ones returned.
BOOL CComplexDraw::UpdateFields()
{
    if (!m_strName.IsEmpty() && m_strName[0] == kMergeMark) {
        CTavixDoc* pDoc = TavixDocumentOf(this);
        if (pDoc && pDoc->m_pMergeSource)
            ApplyMergeRecord(pDoc->m_pMergeSource, nullptr);
        return TRUE;
    }
    BOOL any = FALSE;
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            any |= pChild->UpdateFields();
    return any;
}

void CComplexDraw::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions)
{
    // Other composites just hand the record down until a picture field is reached.
    if (m_nComplexType != kComplexPictureField) {
        for (POSITION pos = m_records.GetHeadPosition(); pos;)
            if (CDraw* pChild = m_records.GetNext(pos).pChild)
                pChild->ApplyMergeRecord(pSource, pOptions);
        return;
    }
    const int at = m_strName.Find('@');
    const CString part = at >= 0 ? m_strName.Mid(at + 1) : CString();
    // A reference without "<<" leaves the field untouched. A name with nothing after an at sign,
    // or with no at sign, goes on with an empty value, which removes the old picture.
    if (!part.IsEmpty() && !Contains(part, "<<"))
        return;
    const CString value = PictureFieldValue(m_strName, pSource);
    CString path = PictureFieldPath(value, pSource);
    if (path.IsEmpty() && value.Find(kResourceValue) != 0)
        path = value; // a kept missing picture still names its file
    FillPictureField(path, pSource);
}

// The frame child is copied afresh and the picture built into the copy;
// the previous picture goes.
void CComplexDraw::FillPictureField(const CString& path, CMergeDataSource* pSource)
{
    CDraw* pFrame = nullptr;
    CDraw* pPicture = nullptr;
    ChildRecord frameRecord;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild)
            continue;
        if (Contains(r.pChild->GetInternalName(), "Cadre")) {
            pFrame = r.pChild;
            // The record is copied because the removal and the insertions below change the list it
            // comes from.
            frameRecord = r;
        } else {
            pPicture = r.pChild;
        }
    }
    // This test stands before the removal, so a field without a frame keeps its picture.
    if (!pFrame)
        return;
    // The name is read before RemoveChild, while the old picture is still there.
    const CString pictureName = pPicture ? pPicture->GetInternalName() : CString();
    if (pPicture)
        RemoveChild(pPicture, 1);
    CDraw* pCopy = pFrame->Clone();
    if (!pCopy)
        return;
    pCopy->SetParent(this);
    // The copy takes both of the frame's offsets, all added at the head like the child itself, so
    // it lies where the frame lies.
    AddOffsetHead(&frameRecord.current);
    AddUntransformedOffsetHead(&frameRecord.untransformed);
    AddChildHead(frameRecord.current.x, frameRecord.current.y, pCopy);
    // The copy goes by the old picture's name. If it contained "Cadre", the next fill would take
    // it for a frame instead of replacing it.
    pCopy->SetInternalName(pictureName);
    const bool keepMissing = pSource && pSource->m_nKeepMissingPictures == 1;
    // If the file is missing and the source does not ask to keep such pictures, the copy stays in
    // place without a picture built into it.
    if (IsPictureFile(path) || keepMissing) {
        if (CTavixDoc* pDoc = TavixDocumentOf(this))
            pDoc->CreatePictureObject(path, pCopy);
    }
}

// Returns TRUE whether or not a name changed. A composite that holds text keeps its children's
// names, and an unnamed child is skipped together with all it contains.
BOOL CComplexDraw::ReplaceInName(const CString& oldText, const CString& newText, int value)
{
    CDraw::ReplaceInName(oldText, newText, value);
    if (GetTextKind() == 0) {
        for (POSITION pos = m_records.GetHeadPosition(); pos;) {
            CDraw* pChild = m_records.GetNext(pos).pChild;
            if (pChild && !pChild->GetInternalName().IsEmpty())
                pChild->ReplaceInName(oldText, newText, value);
        }
    }
    return TRUE;
}

void CComplexDraw::OnBeforeSave()
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->OnBeforeSave();
}

void CComplexDraw::GetMergeText(CString& text)
{
    // The string is emptied before a text is read, so among several text children handled here a
    // later one replaces the earlier.
    if (GetTextKind() != 0) {
        text.Empty();
        if (IsKindOf(RUNTIME_CLASS(CTextRect)))
            static_cast<CTextRect*>(this)->GetText(text, 1);
        return;
    }
    if (IsTag()) {
        static_cast<CTag*>(this)->GetTagText(text);
        return;
    }
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->GetMergeText(text);
}

int CComplexDraw::MergeHook(const CString& a, const CString& b, int value)
{
    BOOL any = FALSE;
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            any |= pChild->MergeHook(a, b, value) ? TRUE : FALSE;
    return any;
}
