#include "platform/cdrom/CdAudio.h"

#include "platform/win/LateLibrary.h"

#include "LateLibraries.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <memory>

namespace {

#define PAVO_CDIO_FUNCTIONS(F) \
    F(cdio_log_set_handler) F(cdio_get_devices) F(cdio_free_device_list) F(cdio_open) F(cdio_destroy) \
    F(cdio_get_first_track_num) F(cdio_get_num_tracks) F(cdio_get_track_format) F(cdio_get_track_lba)

struct CdioApi {
    PAVO_CDIO_FUNCTIONS(PAVO_LATE_MEMBER)
};

// libcdio, opened at the first look at a drive; null when it cannot be
// (the user is told once).
const CdioApi* CdioLibrary()
{
    static LateLibrary library(PAVO_LIBRARY_CDIO, AFX_IDS_LATE_CD);
    return library.Table<CdioApi>([](LateLibrary& lib, CdioApi& api) {
        if (!(PAVO_CDIO_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true))
            return false;
        // libcdio reports every probe it makes on stderr; the caller reports failures itself.
        api.cdio_log_set_handler([](cdio_log_level_t, const char*) {});
        return true;
    });
}

const CdioApi& Cdio() { return *CdioLibrary(); }

CdPosition PositionOfLba(lba_t lba)
{
    CdPosition p;
    p.minute = int(lba / (60 * CDIO_CD_FRAMES_PER_SEC));
    p.second = int((lba / CDIO_CD_FRAMES_PER_SEC) % 60);
    p.frame = int(lba % CDIO_CD_FRAMES_PER_SEC);
    return p;
}

struct CdioCloser {
    void operator()(CdIo_t* p) const { Cdio().cdio_destroy(p); }
};

} // namespace

std::vector<CString> ListCdDevices()
{
    std::vector<CString> devices;
    if (!CdioLibrary())
        return devices;
    char** list = Cdio().cdio_get_devices(DRIVER_DEVICE);
    if (!list)
        return devices;
    for (char** p = list; *p; ++p)
        devices.emplace_back(*p);
    Cdio().cdio_free_device_list(list);
    return devices;
}

CdTocError ReadCdToc(const CString& drive, std::vector<CdPosition>& toc)
{
    toc.clear();
    if (drive.IsEmpty())
        return CdTocError::NoDisc;
    if (!CdioLibrary())
        return CdTocError::ReadFailed;
    std::unique_ptr<CdIo_t, CdioCloser> cd(Cdio().cdio_open(drive, DRIVER_UNKNOWN));
    if (!cd)
        return CdTocError::NoDisc;
    const track_t first = Cdio().cdio_get_first_track_num(cd.get());
    const track_t count = Cdio().cdio_get_num_tracks(cd.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count < 1)
        return CdTocError::NoTracks;
    bool audio = false;
    for (track_t t = first; t < first + count && !audio; ++t)
        audio = Cdio().cdio_get_track_format(cd.get(), t) == TRACK_FORMAT_AUDIO;
    if (!audio)
        return CdTocError::NoAudioTrack;
    for (track_t t = first; t < first + count; ++t) {
        const lba_t lba = Cdio().cdio_get_track_lba(cd.get(), t);
        if (lba == CDIO_INVALID_LBA) {
            toc.clear();
            return CdTocError::ReadFailed;
        }
        toc.push_back(PositionOfLba(lba));
    }
    const lba_t leadOut = Cdio().cdio_get_track_lba(cd.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LBA) {
        toc.clear();
        return CdTocError::ReadFailed;
    }
    toc.push_back(PositionOfLba(leadOut));
    return CdTocError::None;
}
