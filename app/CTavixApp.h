#pragma once
// The program's application object: the records every subsystem reaches
// through the framework's current-application pointer.
#include "app/AppDefaults.h"
#include "app/ContentLocator.h"
#include "app/FontList.h"
#include "app/VersionInfo.h"
#include "platform/win/CWinApp.h"

class CTavixApp : public CWinApp {
public:
    CTavixApp();
    ~CTavixApp() override;

    // The index of (face, character set) in the font list, -1 when absent.
    int FindFont(LPCTSTR face, int charSet) const { return m_fontList.FindFont(face, charSet); }
    // Face and character set of an entry; the index must be valid.
    void GetFontEntry(CString& face, BYTE& charSet, int index) const;

    VersionInfo m_version;
    ContentLocator m_content;
    AppDefaults m_defaults;
    FontList m_fontList;
};

// The application object; null when none exists.
CTavixApp* GetTavixApp();
