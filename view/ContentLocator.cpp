#include "view/ContentLocator.h"

#include "document/AppFolders.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "platform/win/CWinApp.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MountedVolumes.h"
#include "resources/StringIds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kDiscLabel = "QVS5";
constexpr int kLabelLength = 11;

struct ResourceKind {
    int disc;             // 1: the content volume; 0: none
    const char* folder;   // below the content folder or volume root
};

constexpr ResourceKind kKinds[kResourceKindCount] = {
    {1, "THUMBS/LOGOREF/"}, {1, "TEMPLATES/"}, {1, "THUMBS/TEMPLATE/"}, {1, "PAPER/QVF/"},
    {1, "PAPER/"},          {1, "SAMPLES/"},   {1, "ILLUS/"},           {1, "PHOTO/"},
    {1, "CLIPART/"},        {0, ""},           {0, ""},                 {0, ""},
    {0, ""},                {1, "PREVIEWS/ILLUS/"}, {1, "PAPERONE/"},
};

// Names from documents must stay single path components.
bool IsSafeName(LPCTSTR name)
{
    if (!name)
        return true;
    const CString text(name);
    return text.Find('/') < 0 && text.Find('\\') < 0 && text.Find("..") < 0;
}

// The canonical form of a path that may not exist yet: its deepest existing
// folder resolved, the rest appended.
QString CanonicalPath(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return QDir::cleanPath(path);
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

bool IsInside(const CString& path, const CString& folder)
{
    if (folder.IsEmpty())
        return false;
    QString base = CanonicalPath(folder.ToQString());
    if (!base.endsWith(u'/'))
        base += u'/';
    return CanonicalPath(path.ToQString()).startsWith(base);
}

// folder + relative when it exists there (whatever the case of its names)
// and lies inside folder.
bool FindUnder(const CString& folder, const CString& relative, CString& path)
{
    path = folder + relative;
    return !folder.IsEmpty() && FindPathNoCase(path) && IsInside(path, folder);
}

const char* ColourFolder(const AppDefaults& defaults)
{
    return defaults.m_displayQuality == 0 ? "TRUECOL/" : "PAL256/";
}

CString RelativeName(const AppDefaults& defaults, LPCTSTR subFolder, LPCTSTR fileName, int kind)
{
    CString name(fileName);
    name.MakeUpper();
    CString relative = kKinds[kind].folder;
    if (kind == kResLogoThumbs || kind == kResPaperDescriptions || kind == kResPaper || kind == kResPaperOne) {
        if (kind != kResPaperDescriptions && subFolder && *subFolder)
            relative += CString(subFolder) + "/";
        if (name.Find(".RMA") < 0) {
            relative += ColourFolder(defaults);
            if (name.Find('.') < 0)
                name += ".PNG";
        }
    } else if (kind == kResIllustrations && subFolder) {
        relative += CString(subFolder) + "/";
    }
    return relative + name;
}

int ResolveProgram(CString& path, int kind, int mode, const ContentLocator& content)
{
    if (kind == kResProgramFolder) {
        path = content.m_programFolder;
        return 1;
    }
    if (kind == kResPictureBrowser) {
        // Found only when installed beside the program, in every mode.
        path = content.m_programFolder + "pavoshow";
        if (QFileInfo(path.ToQString()).isFile())
            return 1;
        path.Empty();
        return 0;
    }
    path = content.m_programFolder + "pavobase";
    if (mode != kFindCachedOnly)
        return 1;
    if (QFileInfo(path.ToQString()).isFile())
        return 1;
    path.Empty();
    return 0;
}

int NotFound(CString& path, const CString& name, int mode)
{
    path.Empty();
    if (mode == kFindAndAsk) {
        CString text;
        text.LoadString(IDP_FILE_NOT_FOUND);
        AfxMessageBox(text + "\n" + name);
    }
    return 0;
}

} // namespace

ContentLocator::ContentLocator() : m_advancedMode(0) {}

void ContentLocator::Init(LPCTSTR programPath)
{
    CString program(programPath);
    if (program.IsEmpty())
        program = CString::FromQString(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    m_programFolder = GetFolderOfPath(program);
    // <prefix>/bin/ -> <prefix>/share/pavonel/
    const CString prefix = GetFolderOfPath(m_programFolder.Left(m_programFolder.GetLength() - 1));
    m_installFolder = prefix + "share/pavonel/";
    m_catalogueFolder = m_installFolder;
#ifdef PAVO_RESOURCES_DIR
    const CString sourceResources = CString::FromUtf8(PAVO_RESOURCES_DIR);
    if (!QFileInfo(m_installFolder.ToQString()).isDir() && QFileInfo(sourceResources.ToQString()).isDir()) {
        m_installFolder = sourceResources;
        m_catalogueFolder = CString::FromUtf8(PAVO_CATALOGUE_DIR);
    }
#endif
    m_advancedMode = 0;
    for (int disc = 0; disc < 2; ++disc) {
        m_discLabel[disc] = kDiscLabel;
        m_productName[disc].LoadString(AFX_IDS_APP_TITLE);
    }
}

int ContentLocator::RequestDisc(int kind, CString& root, int mode) const
{
    const int disc = kind >= 0 && kind < kResourceKindCount ? kKinds[kind].disc : 0;
    const UINT message = kind == kResPaper || kind == kResPaperOne ? IDP_INSERT_DISC_PICTURE : IDP_INSERT_DISC;
    CViewServices* app = ViewServices();
    CString unsaved;
    CString& cached = !app ? unsaved : disc == 1 ? app->Defaults().m_cd2Path : app->Defaults().m_cd1Path;
    return FindContentDisc(message, m_discLabel[disc], m_productName[disc], cached, root, mode);
}

void ContentLocator::FetchPaperPicture(LPCTSTR pictureName, LPCTSTR prefix) const
{
    CViewServices* app = ViewServices();
    if (!app || !pictureName || !*pictureName || !IsSafeName(pictureName) || !IsSafeName(prefix))
        return;
    CString relative = kKinds[kResPaper].folder;
    if (prefix && *prefix)
        relative += CString(prefix) + "/";
    relative += ColourFolder(app->Defaults());
    relative += pictureName;
    if (CString(pictureName).Find('.') < 0)
        relative += ".png";
    CString target = m_installFolder + relative;
    if (FindPathNoCase(target))
        return;
    const CString base = PaperPictureBase();
    target = base + relative;
    if (FindPathNoCase(target))
        return;
    CString root;
    CString source;
    if (!RequestDisc(kResPaper, root, kFindOnce) || !FindUnder(root, relative, source))
        return;
    if (!IsInside(target, base))
        return;
    CreateDirectory(GetFolderOfPath(target));
    CopyFile(source, target, FALSE);
}

PaperService PaperServiceSetting()
{
    PaperService service;
    if (CViewServices* app = ViewServices()) {
        service.host = app->WinApp().GetProfileString("Papier", "Serveur", "");
        service.caFile = app->WinApp().GetProfileString("Papier", "Certificats", "");
    }
    return service;
}

CString ContentLocator::PaperPictureBase() const
{
    // The administrator flag says whether the content folder may be written.
    CViewServices* app = ViewServices();
    if (!app || app->Admin())
        return m_installFolder;
    return GetAppDataFolder(FALSE) + "paper-pictures/";
}

BOOL IsContentDisc(LPCTSTR root, LPCTSTR label)
{
    const UINT type = GetDriveType(root);
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR || type == DRIVE_RAMDISK)
        return FALSE;
    CString name;
    if (!GetVolumeInformation(root, name))
        return FALSE;
    return name.Left(kLabelLength) == CString(label).Left(kLabelLength);
}

int FindContentDisc(UINT msgId, LPCTSTR label, LPCTSTR productName, CString& cachedRoot, CString& root, int mode)
{
    if (mode == kFindCachedOnly) {
        root = cachedRoot;
        return root.IsEmpty() ? 0 : 1;
    }
    if (!cachedRoot.IsEmpty() && IsContentDisc(cachedRoot, label)) {
        root = cachedRoot;
        return 1;
    }
    for (;;) {
        for (const MountedVolume& volume : GetMountedVolumes()) {
            if (!volume.system && IsContentDisc(volume.root, label)) {
                root = cachedRoot = volume.root;
                return 1;
            }
        }
        if (mode != kFindAndAsk)
            break;
        CString text;
        AfxFormatString1(text, msgId, productName);
        if (AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONQUESTION) != IDRETRY)
            break;
    }
    root.Empty();
    return 0;
}

int ResolveResourcePath(CString& path, LPCTSTR subFolder, LPCTSTR fileName, int kind, int mode)
{
    CViewServices* app = ViewServices();
    if (!app || kind < 0 || kind >= kResourceKindCount) {
        path.Empty();
        return 0;
    }
    const ContentLocator& content = app->Content();
    const AppDefaults& defaults = app->Defaults();
    if (!fileName) {
        if (kind == kResProgramFolder || kind == kResPictureBrowser || kind == kResVodeviseTool)
            return ResolveProgram(path, kind, mode, content);
        if (content.RequestDisc(kind, path, mode))
            return 1;
        path.Empty();
        return 0;
    }
    if (!IsSafeName(subFolder) || !IsSafeName(fileName))
        return NotFound(path, CString(fileName), mode);
    const CString relative = RelativeName(defaults, subFolder, fileName, kind);
    const CString name = relative.Mid(relative.ReverseFind('/') + 1);
    if (FindUnder(content.m_installFolder, relative, path) || FindUnder(defaults.m_cd2Path, relative, path))
        return 1;
    if ((kind == kResPaper || kind == kResPaperOne) && FindUnder(content.PaperPictureBase(), relative, path))
        return 1;
    if ((kind == kResPaper || kind == kResPaperOne) && (defaults.m_papersInstalled & 3)) {
        path = mode == kFindRelative ? relative : CString();
        return 0;
    }
    CString root;
    if (!content.RequestDisc(kind, root, mode)) {
        path.Empty();
        return 0;
    }
    if (FindUnder(root, relative, path))
        return 1;
    return NotFound(path, name, mode);
}

BOOL IsResourceFile(const CString& path)
{
    CViewServices* app = ViewServices();
    if (!app || path.IsEmpty())
        return FALSE;
    const QFileInfo info(CanonicalPath(path.ToQString()));
    if (!info.exists() || !info.isFile())
        return FALSE;
    const CString real = CString::FromQString(info.filePath());
    for (const CString* folder :
         {&app->Content().m_installFolder, &app->Defaults().m_cd1Path, &app->Defaults().m_cd2Path}) {
        if (IsInside(real, *folder))
            return TRUE;
    }
    return FALSE;
}
