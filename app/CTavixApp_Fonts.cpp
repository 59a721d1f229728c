// The font list, the substitution of missing fonts, the font files and the
// glyph-record pool.
#include "app/CTavixApp.h"

#include "app/CDlgFontSubstitution.h"
#include "app/CMainFrame.h"
#include "drawing/KeyboardCharset.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontMapper.h"
#include "platform/win/KeyboardLayout.h"

#include <cstring>

namespace {

// Called once for each font found, with the list passed through param by EnumerateFonts. Fonts
// that are not TrueType are left out; answering 1 keeps the enumeration going.
int AddEnumeratedFont(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM param)
{
    if (type == TRUETYPE_FONTTYPE)
        reinterpret_cast<FontList*>(param)->Insert(lf->lfFaceName, lf->lfCharSet);
    return 1;
}

// Cuts the text to fit with its closing null: a size of 32 takes at most 31 characters. The size
// must be at least 1, since size - 1 is converted to an unsigned number.
void CopyCut(char* out, int size, const std::string& text)
{
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

} // namespace

void CTavixApp::EnumerateFonts()
{
    // Emptied first, so a repeated enumeration does not add to the old entries.
    m_fontList.RemoveAll();
    CDC dc;
    dc.CreateScreenIC();
    LOGFONT lf;
    lf.lfCharSet = DEFAULT_CHARSET;
    dc.EnumFontFamiliesEx(&lf, AddEnumeratedFont, reinterpret_cast<LPARAM>(&m_fontList), 0);
}

CString CTavixApp::AskFontSubstitute(const CString& missingFace)
{
    CDlgFontSubstitution dialog(m_pMainFrame);
    dialog.m_strMissing = missingFace;
    // The main frame's fonts once it exists; at start-up the installed fonts that the keyboard's language
    // writes with.
    if (m_pMainFrame) {
        const FontList& fonts = m_pMainFrame->GetStyleBarFonts();
        for (int i = fonts.GetSize() - 1; i >= 0; --i)
            dialog.m_faces.push_back(fonts.GetAt(i).face);
    } else {
        const BYTE charSet = CharsetFromLangId(GetKeyboardLanguageId());
        for (int i = m_fontList.GetSize() - 1; i >= 0; --i)
            if (m_fontList.GetAt(i).charSet == charSet)
                dialog.m_faces.push_back(m_fontList.GetAt(i).face);
    }
    dialog.DoModal();
    // Whatever the dialog's outcome, its replacement is returned; SubstituteMissingFont handles an
    // empty one.
    return dialog.m_strReplacement;
}

// Answers 1 when the face is installed and leaves lf alone; answers 0 when it is missing, after
// writing the substitute's face and character set into lf.
int CTavixApp::SubstituteMissingFont(LOGFONT& lf)
{
    // A face name may fill all of its LF_FACESIZE characters without a closing null, so the length
    // is bounded.
    const CString face(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
    for (int i = 0; i < m_fontList.GetSize(); ++i)
        if (m_fontList.GetAt(i).face == face)
            return 1;
    m_nLoadCompatibility = 1;
    m_nFontSubstituted = 1;
    auto known = m_fontSubstitutes.find(face);
    if (known == m_fontSubstitutes.end()) {
        CString chosen = AskFontSubstitute(face);
        if (chosen.IsEmpty() && m_fontList.GetSize() > 0)
            chosen = m_fontList.GetAt(0).face;
        // Remembered by missing face, so the user is asked once for each face and later uses get
        // the same answer.
        known = m_fontSubstitutes.emplace(face, chosen).first;
    }
    // An empty list (no font installed) leaves the description as it was.
    if (m_fontList.GetSize() == 0)
        return 0;
    // Index 0 is the fallback when the remembered face is not in the list.
    int index = 0;
    for (int i = m_fontList.GetSize() - 1; i >= 0; --i)
        if (m_fontList.GetAt(i).face == known->second) {
            index = i;
            break;
        }
    const FontList::Entry& entry = m_fontList.GetAt(index);
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    CopyCut(lf.lfFaceName, LF_FACESIZE, entry.face.GetString());
    // The character set must come from the same entry as the face, or the pair could describe a
    // font that is not installed.
    lf.lfCharSet = entry.charSet;
    return 0;
}

int FindFontFile(LPCTSTR face, char* name, int nameSize, char* file, int fileSize)
{
    // The size tests also keep CopyCut's size - 1 from going below zero. On a 0 answer neither
    // buffer has been written.
    if (!face || !*face || !name || !file || nameSize <= 0 || fileSize <= 0)
        return 0;
    std::string fullName, path;
    if (!FontMapper::Instance().FindFile(face, fullName, path))
        return 0;
    CopyCut(name, nameSize, fullName);
    CopyCut(file, fileSize, path);
    return 1;
}
