/*
 * Puts a made-up volume list in place of the system's and checks how GetDriveType and
 * GetVolumeInformation match a path against its roots, then checks the form of the real list. The
 * fakes nest: the latest one alive answers, and the one before it answers again once it is gone.
 */
#include "platform/win/MountedVolumes.h"

#include <gtest/gtest.h>

TEST(MountedVolumes, FakeListAnswersDriveTypeAndLabel)
{
    CFakeVolumes fake({{"/media/disc", "QVS5", DRIVE_CDROM, false}, {"/", "racine", DRIVE_FIXED, true}});
    EXPECT_EQ(GetMountedVolumes()[0].root, CString("/media/disc/"));
    EXPECT_EQ(GetDriveType("/media/disc/"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveType("/media/disc"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveType("/media/"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveType(nullptr), DRIVE_NO_ROOT_DIR);
    CString label;
    EXPECT_TRUE(GetVolumeInformation("/media/disc/", label));
    EXPECT_EQ(label, CString("QVS5"));
    EXPECT_FALSE(GetVolumeInformation("/media/disc/sub/", label));
    // A refused path also empties the label left by the call before.
    EXPECT_TRUE(label.IsEmpty());
    {
        CFakeVolumes none;
        EXPECT_EQ(GetDriveType("/media/disc/"), DRIVE_NO_ROOT_DIR);
    }
    EXPECT_EQ(GetDriveType("/media/disc/"), DRIVE_CDROM);
}

TEST(MountedVolumes, SystemListHasRootsWithSlashes)
{
    const std::vector<MountedVolume> volumes = GetMountedVolumes();
    for (const MountedVolume& v : volumes)
        EXPECT_EQ(v.root.Right(1), CString("/")) << v.root.GetString();
    for (size_t i = 1; i < volumes.size(); ++i)
        EXPECT_LE(volumes[i - 1].root, volumes[i].root);
}
