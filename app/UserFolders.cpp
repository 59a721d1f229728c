#include "app/UserFolders.h"

#include "resources/StringIds.h"

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryFile>

bool CanWriteInFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // A full disk takes a name but not the bytes: a block is written, and
    // the volume must have room for it. Asked of the file system, not by a
    // sync, which could hold the start for as long as a busy disk takes.
    QTemporaryFile probe(folder + QStringLiteral("/.pavonel-XXXXXX"));
    if (!probe.open())
        return false;
    const QByteArray block(4096, '\0');
    if (probe.write(block) != block.size() || !probe.flush())
        return false;
    const QStorageInfo volume(folder);
    return !volume.isValid() || volume.bytesAvailable() >= block.size();
}

CString UnwritableFoldersMessage(const QString& dataFolder, const QString& settingsFolder)
{
    const bool data = CanWriteInFolder(dataFolder);
    const bool settings = CanWriteInFolder(settingsFolder);
    CString message;
    if (!data && !settings)
        AfxFormatString1(message, IDS_USER_FOLDERS_UNWRITABLE,
                         CString::FromQString(dataFolder + QString::fromUtf8(" » et « ") + settingsFolder));
    else if (!data)
        AfxFormatString1(message, IDS_RECOVERY_FOLDER_UNWRITABLE, CString::FromQString(dataFolder));
    else if (!settings)
        AfxFormatString1(message, IDS_SETTINGS_FOLDER_UNWRITABLE, CString::FromQString(settingsFolder));
    return message;
}
