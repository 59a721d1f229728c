#include "platform/cdrom/CdAudio.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <memory>
#include <mutex>

namespace {

// libcdio reports every probe it makes on stderr; the caller reports failures itself.
void SilenceCdioLog()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler([](cdio_log_level_t, const char*) {}); });
}

CdPosition PositionOfLba(lba_t lba)
{
    CdPosition p;
    p.minute = int(lba / (60 * CDIO_CD_FRAMES_PER_SEC));
    p.second = int((lba / CDIO_CD_FRAMES_PER_SEC) % 60);
    p.frame = int(lba % CDIO_CD_FRAMES_PER_SEC);
    return p;
}

struct CdioCloser {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};

} // namespace

std::vector<CString> ListCdDevices()
{
    SilenceCdioLog();
    std::vector<CString> devices;
    char** list = cdio_get_devices(DRIVER_DEVICE);
    if (!list)
        return devices;
    for (char** p = list; *p; ++p)
        devices.emplace_back(*p);
    cdio_free_device_list(list);
    return devices;
}

CdTocError ReadCdToc(const CString& drive, std::vector<CdPosition>& toc)
{
    toc.clear();
    SilenceCdioLog();
    if (drive.IsEmpty())
        return CdTocError::NoDisc;
    std::unique_ptr<CdIo_t, CdioCloser> cd(cdio_open(drive, DRIVER_UNKNOWN));
    if (!cd)
        return CdTocError::NoDisc;
    const track_t first = cdio_get_first_track_num(cd.get());
    const track_t count = cdio_get_num_tracks(cd.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count < 1)
        return CdTocError::NoTracks;
    bool audio = false;
    for (track_t t = first; t < first + count && !audio; ++t)
        audio = cdio_get_track_format(cd.get(), t) == TRACK_FORMAT_AUDIO;
    if (!audio)
        return CdTocError::NoAudioTrack;
    for (track_t t = first; t < first + count; ++t) {
        const lba_t lba = cdio_get_track_lba(cd.get(), t);
        if (lba == CDIO_INVALID_LBA) {
            toc.clear();
            return CdTocError::ReadFailed;
        }
        toc.push_back(PositionOfLba(lba));
    }
    const lba_t leadOut = cdio_get_track_lba(cd.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LBA) {
        toc.clear();
        return CdTocError::ReadFailed;
    }
    toc.push_back(PositionOfLba(leadOut));
    return CdTocError::None;
}
