#include "platform/audio/AudioTags.h"

#include "platform/audio/tags/PavoAudioTags.h"
#include "platform/win/LateLibrary.h"

#include <QFile>
#include <QString>

#include <climits>
#include <cstdlib>

namespace {

#define PAVO_AUDIOTAGS_FUNCTIONS(F) \
    F(pavo_read_id3) F(pavo_read_media)

struct AudioTagsApi {
    PAVO_AUDIOTAGS_FUNCTIONS(PAVO_LATE_MEMBER)
};

// The module, opened at the first audio file; null when it cannot be (the
// user is told once).
const AudioTagsApi* AudioTagsLibrary()
{
    static LateLibrary library("pavo_audiotags.so", AFX_IDS_LATE_AUDIO_TAGS, true);
    return library.Table<AudioTagsApi>([](LateLibrary& lib, AudioTagsApi& api) {
        return PAVO_AUDIOTAGS_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
    });
}

struct Texts {
    QString value[3];
    bool found[3] = {false, false, false};
};

void TakeText(void* out, int which, const char* bytes, int utf8)
{
    auto* texts = static_cast<Texts*>(out);
    if (which < 0 || which > 2)
        return;
    texts->value[which] = utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    texts->found[which] = true;
}

} // namespace

BOOL ReadId3Values(const CString& path, Id3Values& values)
{
    const QByteArray name = QFile::encodeName(path.ToQString());
    if (!QFile::exists(path.ToQString()))
        return FALSE;
    const AudioTagsApi* api = AudioTagsLibrary();
    if (!api)
        return FALSE;
    Texts texts;
    api->pavo_read_id3(name.constData(), &texts, TakeText, &values.headerSeconds);
    if (texts.found[0])
        values.title = CString::FromQString(texts.value[0]);
    if (texts.found[1])
        values.author = CString::FromQString(texts.value[1]);
    if (texts.found[2] && !texts.value[2].isEmpty()) {
        // Milliseconds; a negative or absurd length says nothing.
        const long long ms = std::strtoll(texts.value[2].toLatin1().constData(), nullptr, 10);
        values.tagSeconds = ms > 0 && ms / 1000 <= INT_MAX ? int(ms / 1000) : 0;
    }
    return TRUE;
}

BOOL ReadMediaValues(const CString& path, MediaValues& values)
{
    const QByteArray name = QFile::encodeName(path.ToQString());
    const AudioTagsApi* api = AudioTagsLibrary();
    if (!api)
        return FALSE;
    Texts texts;
    if (!api->pavo_read_media(name.constData(), &texts, TakeText, &values.seconds))
        return FALSE;
    if (texts.found[0])
        values.title = CString::FromQString(texts.value[0]);
    if (texts.found[1])
        values.author = CString::FromQString(texts.value[1]);
    return TRUE;
}
