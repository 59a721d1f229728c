#include "platform/audio/tags/PavoAudioTags.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-variable"
#include <id3/tag.h>
#pragma GCC diagnostic pop
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace {

void FrameText(const ID3_Tag& tag, ID3_FrameID id, int which, void* out, PavoTagText text)
{
    const ID3_Frame* frame = tag.Find(id);
    const ID3_Field* field = frame ? frame->GetField(ID3FN_TEXT) : nullptr;
    if (!field)
        return;
    const ID3_TextEnc encoding = field->GetEncoding();
    const char* raw = encoding == ID3TE_ISO8859_1 || encoding == ID3TE_UTF8 ? field->GetRawText() : nullptr;
    text(out, which, raw ? raw : "", encoding == ID3TE_UTF8 ? 1 : 0);
}

} // namespace

extern "C" void pavo_read_id3(const char* file, void* out, PavoTagText text, int* headerSeconds)
{
    ID3_Tag tag;
    tag.Link(file, ID3TT_ALL);
    FrameText(tag, ID3FID_TITLE, 0, out, text);
    FrameText(tag, ID3FID_LEADARTIST, 1, out, text);
    FrameText(tag, ID3FID_SONGLEN, 2, out, text);
    const Mp3_Headerinfo* header = tag.GetMp3HeaderInfo();
    *headerSeconds = header ? int(header->time) : -1;
}

extern "C" int pavo_read_media(const char* file, void* out, PavoTagText text, int* seconds)
{
    TagLib::FileRef ref(file);
    if (ref.isNull() || !ref.audioProperties())
        return 0;
    if (const TagLib::Tag* tag = ref.tag()) {
        text(out, 0, tag->title().to8Bit(true).c_str(), 1);
        text(out, 1, tag->artist().to8Bit(true).c_str(), 1);
    }
    *seconds = ref.audioProperties()->lengthInSeconds();
    return 1;
}
