#include "document/AppFolders.h"

#include "platform/win/FileSystem.h"
#include "platform/win/ShellFolders.h"

#include <QDir>

CString GetAppDataFolder(BOOL bCommon)
{
    CString folder;
    if (!SHGetSpecialFolderPath(folder, bCommon ? CSIDL_COMMON_APPDATA : CSIDL_APPDATA, TRUE))
        return CString();
    folder += "/Pavonel/";
    CreateDirectory(folder);
    return folder;
}

CString GetFolderOfPath(LPCTSTR path)
{
    const CString text(path);
    const int slash = text.ReverseFind('/');
    return slash < 0 ? text : text.Left(slash + 1);
}

CString HomeFolder()
{
    CString home = CString::FromQString(QDir::homePath());
    if (home.Right(1) != "/")
        home += '/';
    return home;
}
