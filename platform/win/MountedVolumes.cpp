/*
 * Answers questions about drive roots by searching a list of mounted volumes. The list is fetched
 * afresh on each call, from Qt or from the fake list in force, so a volume mounted meanwhile is
 * seen by the next call. Roots on both sides are brought to one spelling before they are compared,
 * since the comparison is exact.
 */
#include "platform/win/MountedVolumes.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

namespace {

CFakeVolumes* g_fakeVolumes = nullptr;

QString WithSlash(QString path)
{
    // cleanPath drops a trailing slash except on "/", so "/media/usb" and "/media/usb/" both end
    // as "/media/usb/" and "/" is not doubled.
    path = QDir::cleanPath(path);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

UINT TypeOf(const QByteArray& fileSystem)
{
    static const QByteArray disc[] = {"iso9660", "udf"};
    static const QByteArray memory[] = {"tmpfs", "ramfs"};
    static const QByteArray remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    const auto in = [&](const auto& list) { return std::find(std::begin(list), std::end(list), fileSystem) != std::end(list); };
    // File system names must match exactly; one in no list, such as ext4 or vfat, counts as
    // DRIVE_FIXED.
    return in(disc) ? DRIVE_CDROM : in(memory) ? DRIVE_RAMDISK : in(remote) ? DRIVE_REMOTE : DRIVE_FIXED;
}

std::vector<MountedVolume> SystemVolumes()
{
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !info.isReady())
            continue;
        volumes.push_back({CString::FromQString(WithSlash(info.rootPath())), CString::FromQString(info.name()),
                           TypeOf(info.fileSystemType()), info.isRoot()});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const MountedVolume& a, const MountedVolume& b) { return a.root < b.root; });
    return volumes;
}

std::vector<MountedVolume>::const_iterator FindRoot(const std::vector<MountedVolume>& volumes, LPCTSTR root)
{
    // Without this an empty string would become "/" and find the root volume.
    if (!root || !*root)
        return volumes.end();
    const CString wanted = CString::FromQString(WithSlash(CString(root).ToQString()));
    return std::find_if(volumes.begin(), volumes.end(), [&](const MountedVolume& v) { return v.root == wanted; });
}

} // namespace

std::vector<MountedVolume> GetMountedVolumes()
{
    return g_fakeVolumes ? g_fakeVolumes->Volumes() : SystemVolumes();
}

UINT GetDriveType(LPCTSTR lpRootPathName)
{
    // The iterator points into this local list, which must outlive it.
    const std::vector<MountedVolume> volumes = GetMountedVolumes();
    const auto it = FindRoot(volumes, lpRootPathName);
    return it == volumes.end() ? DRIVE_NO_ROOT_DIR : it->type;
}

BOOL GetVolumeInformation(LPCTSTR lpRootPathName, CString& volumeName)
{
    const std::vector<MountedVolume> volumes = GetMountedVolumes();
    const auto it = FindRoot(volumes, lpRootPathName);
    volumeName = it == volumes.end() ? CString() : it->label;
    return it != volumes.end();
}

CFakeVolumes::CFakeVolumes(std::vector<MountedVolume> volumes) : m_previous(g_fakeVolumes)
{
    Set(std::move(volumes));
    g_fakeVolumes = this;
}

CFakeVolumes::~CFakeVolumes()
{
    // Fakes stack: the end of the inner one puts the outer list back.
    if (g_fakeVolumes == this)
        g_fakeVolumes = m_previous;
}

void CFakeVolumes::Set(std::vector<MountedVolume> volumes)
{
    // FindRoot compares exactly, so "/mnt" must be stored as "/mnt/".
    for (MountedVolume& v : volumes)
        v.root = CString::FromQString(WithSlash(v.root.ToQString()));
    m_volumes = std::move(volumes);
}
