#pragma once
// What the fuzz targets that need Qt's fonts and images share: an offscreen
// application, the leak report left to the readers' own leaks (Qt's and the
// font libraries' caches live to the end), and 32-bit fields taken from the
// input. Included by one source of each target.
#include "platform/win/WinTypes.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libfontconfig.so\n";
}

namespace fuzz_gui {

inline void StartOffscreenApplication(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
}

// The next four bytes (fewer at the end) as a field; 0 once none are left.
inline DWORD TakeField(const std::uint8_t*& data, std::size_t& size)
{
    DWORD v = 0;
    const std::size_t n = std::min<std::size_t>(size, 4);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

} // namespace fuzz_gui
