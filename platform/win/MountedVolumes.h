#pragma once
// Drives as mounted volumes. A volume's root is its mount point with a
// trailing '/'; its label is the file system's volume name, empty when none
// can be read. Tests put a fake list in place with CFakeVolumes.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

struct MountedVolume {
    CString root;  // ends with '/'
    CString label;
    UINT type = DRIVE_FIXED;
    bool system = false; // the volume mounted at '/'
};

// Volumes that are mounted and ready, sorted by root.
std::vector<MountedVolume> GetMountedVolumes();

// DRIVE_NO_ROOT_DIR when the path is not the root of a mounted volume.
UINT GetDriveType(LPCTSTR lpRootPathName);
// The volume's label; FALSE when the path is not the root of a mounted volume.
BOOL GetVolumeInformation(LPCTSTR lpRootPathName, CString& volumeName);

// Test hook: while an object lives, the functions above see its list instead
// of the system's.
class CFakeVolumes {
public:
    explicit CFakeVolumes(std::vector<MountedVolume> volumes = {});
    ~CFakeVolumes();
    CFakeVolumes(const CFakeVolumes&) = delete;
    CFakeVolumes& operator=(const CFakeVolumes&) = delete;

    void Set(std::vector<MountedVolume> volumes);
    const std::vector<MountedVolume>& Volumes() const { return m_volumes; }

private:
    std::vector<MountedVolume> m_volumes;
    CFakeVolumes* m_previous = nullptr;
};
