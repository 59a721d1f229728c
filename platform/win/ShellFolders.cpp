/*
 * Looks up a folder through Qt's standard paths, creates it if asked, and hands it over only once
 * it has passed each check.
 */
#include "platform/win/ShellFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString Location(int csidl)
{
    switch (csidl) {
    case CSIDL_APPDATA:
    case CSIDL_COMMON_APPDATA:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case CSIDL_PERSONAL: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case CSIDL_MYPICTURES: return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    default: return {};
    }
}

} // namespace

BOOL SHGetSpecialFolderPath(CString& path, int csidl, BOOL bCreate)
{
    // Emptied first, so that every failing return leaves no old path behind.
    path.Empty();
    const QString folder = QDir::cleanPath(Location(csidl));
    // cleanPath keeps an empty string empty, so an unknown id stops here.
    if (folder.isEmpty())
        return FALSE;
    if (!QFileInfo(folder).isDir() && (!bCreate || !QDir().mkpath(folder)))
        return FALSE;
    // A name the 8-bit code page cannot spell would lead elsewhere.
    const CString text = CString::FromQString(folder);
    if (text.ToQString() != folder)
        return FALSE;
    path = text;
    return TRUE;
}
