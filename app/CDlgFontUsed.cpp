/*
 * Lists the faces in a CListUsedFonts and copies their font files to a folder. OnInitDialog builds
 * a text for each font with ListLine, sorts the texts and enables the collect button only when
 * there is something to collect. OnCollect asks for the folder and passes the whole font list to
 * CopyFontFiles, which finds each file through the FontMapper and copies it with
 * CopyBesideThenName.
 */
#include "app/CDlgFontUsed.h"

#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "widgets/FontList.h"
#include "drawing/CListUsedFonts.h"
#include "platform/win/WinInput.h"
#include "platform/afx/StringTable.h"
#include "platform/gdi/FontMapper.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FolderBrowser.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const bool registeredFontsUsed = CDialogTemplate::Register(IDD_FONTS_USED, [](CDialogTemplate& t) {
    CString caption, collect;
    caption.LoadString(IDS_FONTS_USED_TITLE);
    collect.LoadString(IDS_FONTS_USED_COLLECT);
    t.SetCaption(caption);
    auto* column = new QVBoxLayout;
    QListWidget* list = t.ListBox(CDlgFontUsed::IDC_FONTS, WS_BORDER | WS_VSCROLL | WS_TABSTOP);
    // The list is for reading only: collecting takes every font, so a selection would have no
    // effect.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    t.SetSizeDU(list, 160, 120);
    column->addWidget(list);
    auto* row = new QHBoxLayout;
    row->addWidget(t.Button(CDlgFontUsed::IDC_COLLECT, collect));
    row->addStretch();
    column->addLayout(row);
    column->addLayout(t.OkCancelRow(0, false));
    t.SetLayout(column);
});

// The faces the product installs with itself.
const char* const kDeliveredFonts[] = {
    "Cancellaresca Script", "Charlotte", "Charlotte Sans", "Edwardian Script ITC", "Friz Quadrata",
    "Garamond Htld ITC", "Mendoza Roman ITC", "Old English", "Pristina", "Stylus ITC", "Delectables",
    "Type Embellishments One", "Type Embellishments Two", "Pavonel Symbols", "Times New Roman", "Arial",
    "Courier New", "Symbol", "Wingdings"};

// Copies source under a temporary name in the target's folder and gives it the target's name only once it is
// whole and only while no file has that name: an existing file is never touched, a failed copy leaves nothing.
bool CopyBesideThenName(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile() || QFileInfo::exists(target))
        return false;
    QFile in(source);
    // The temporary file lies in the target's own folder, so the final rename stays on one volume
    // and does not turn into a second copy.
    QTemporaryFile out(QFileInfo(target).absolutePath() + "/.pavonel-XXXXXX.part");
    if (!in.open(QIODevice::ReadOnly) || !out.open())
        return false;
    char buffer[65536];
    // read gives 0 at the end and a negative number on an error. Leaving early, here or below,
    // destroys the temporary file object, which deletes the partial copy.
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;)
        if (n < 0 || out.write(buffer, n) != n)
            return false;
    // Forces out buffered data, so that a write error such as a full disk shows up before the file
    // gets its final name.
    if (!out.flush())
        return false;
    // Owner write permission is added because a read-only font file would otherwise give a copy
    // that is hard to rename or delete.
    out.setPermissions(in.permissions() | QFileDevice::WriteOwner);
    // rename never replaces an existing file. Auto-removal is off first: it would follow the new name.
    out.setAutoRemove(false);
    if (out.rename(target))
        return true;
    // Automatic removal is off by now, so a failed rename has to delete the temporary file itself.
    out.remove();
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgFontUsed, CDialog)
    ON_BN_CLICKED(IDC_COLLECT, OnCollect)
END_MESSAGE_MAP()

void CDlgFontUsed::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONTS, m_listFonts);
}

BOOL CDlgFontUsed::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CTavixApp* app = GetTavixApp();
    const BOOL designer = app && app->m_content.m_advancedMode;
    // Null when there is no main frame; ListLine then leaves out the check against the offered
    // fonts.
    const FontList* offered = app && app->m_pMainFrame ? &app->m_pMainFrame->GetStyleBarFonts() : nullptr;
    std::vector<CString> faces;
    if (m_pFontList)
        for (int i = 0; i < m_pFontList->GetCount(); ++i)
            faces.push_back(ListLine(m_pFontList->GetAt(i), designer, offered));
    // Each line begins with its face, so sorting whole lines without regard to case orders them by
    // face.
    std::sort(faces.begin(), faces.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    for (const CString& face : faces)
        m_listFonts.AddString(face);
    if (CWnd* collect = GetDlgItem(IDC_COLLECT))
        collect->EnableWindow(m_listFonts.GetCount() > 0);
    return TRUE;
}

// Outside the advanced mode the line is the bare face. Otherwise a letter follows for each of the
// six low flag bits that is set: Arial with flags 5, bits 0 and 2, becomes "Arial * SP". Marks are
// added after that for a face missing from kDeliveredFonts or from the offered fonts.
CString CDlgFontUsed::ListLine(const CUsedFont& font, BOOL bDesigner, const FontList* offered)
{
    CString line = font.m_face;
    if (!bDesigner)
        return line;
    static const char* const letters[] = {"S", "D", "P", "N", "Y", "Ds"};
    line += " * ";
    for (int bit = 0; bit < 6; ++bit)
        if (font.m_flags & (1 << bit))
            line += letters[bit];
    // The comparison is exact, so a face that differs from the table in a single character counts
    // as not delivered.
    const bool delivered = std::any_of(std::begin(kDeliveredFonts), std::end(kDeliveredFonts),
                                       [&](const char* face) { return font.m_face == face; });
    if (!delivered) {
        MessageBeep(MB_ICONEXCLAMATION);
        line += " * NOT GOOD";
    }
    if (offered) {
        bool found = false;
        for (int i = 0; i < offered->GetSize() && !found; ++i)
            found = offered->GetAt(i).face == font.m_face;
        if (!found)
            line += " * NOT FOUND";
    }
    return line;
}

void CDlgFontUsed::OnCollect()
{
    if (!m_pFontList)
        return;
    CString folder = m_strFolder;
    BrowseForFolder(folder, this, IDS_FONTS_USED_FOLDER);
    // An empty folder ends the command, and m_strFolder keeps its earlier value as the starting
    // point for the next time.
    if (folder.IsEmpty())
        return;
    m_strFolder = folder;
    CopyFontFiles(*m_pFontList, folder);
}

int CDlgFontUsed::CopyFontFiles(const CListUsedFonts& fonts, const CString& folder)
{
    int copied = 0;
    for (int i = 0; i < fonts.GetCount(); ++i) {
        std::string fullName, path;
        // A face for which no file is found is passed over and does not stop the rest.
        if (!FontMapper::Instance().FindFile(std::string(LPCTSTR(fonts.GetAt(i).m_face)), fullName, path))
            continue;
        const QString source = QString::fromStdString(path);
        // The file name is appended directly, so folder must end with a separator. Two faces
        // stored in one file copy it once: the second attempt finds the target present and is not
        // counted.
        if (CopyBesideThenName(source, folder.ToQString() + QFileInfo(source).fileName()))
            ++copied;
    }
    return copied;
}
