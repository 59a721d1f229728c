#pragma once
// What the two metafile-conversion fuzz targets share: the input written as
// a file and converted on a page without a view (its objects are dropped
// with the page). Included by one source of each target.
#include "document/CPage.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv); // the wait cursor, the pictures of bitmap records
    L_SetLimits({4 * 1024 * 1024, 32 * 1024 * 1024});
    return 0;
}

namespace metafile_fuzz {

// Converts the input as a Windows (or enhanced) metafile file.
inline int Convert(const std::uint8_t* data, std::size_t size, bool enhanced)
{
    static const int fd = memfd_create("fuzz_metafile_conversion", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    CMessageBoxScript boxes; // the reader's messages answer themselves
    const CString path(("/proc/self/fd/" + std::to_string(fd)).c_str());
    CPage page;
    if (enhanced)
        page.ImportEnhMetafile(path, {0, 0}, 3, nullptr, 255000128);
    else
        page.ImportMetafile(path, {0, 0}, 1, nullptr, 0);
    return 0;
}

} // namespace metafile_fuzz
