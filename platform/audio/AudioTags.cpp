#include "platform/audio/AudioTags.h"

#include <QFile>
#include <QString>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-variable"
#include <id3/tag.h>
#pragma GCC diagnostic pop
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <climits>
#include <cstdlib>

namespace {

// The frame's text: Latin-1 and UTF-8 as id3lib keeps them; a UTF-16 text
// is left to TagLib, which decodes it.
bool Id3FrameText(const ID3_Tag& tag, ID3_FrameID id, QString& text)
{
    const ID3_Frame* frame = tag.Find(id);
    if (!frame)
        return false;
    const ID3_Field* field = frame->GetField(ID3FN_TEXT);
    if (!field)
        return false;
    const char* raw = nullptr;
    switch (field->GetEncoding()) {
    case ID3TE_ISO8859_1:
        raw = field->GetRawText();
        text = raw ? QString::fromLatin1(raw) : QString();
        return true;
    case ID3TE_UTF8:
        raw = field->GetRawText();
        text = raw ? QString::fromUtf8(raw) : QString();
        return true;
    default:
        text.clear();
        return true;
    }
}

} // namespace

BOOL ReadId3Values(const CString& path, Id3Values& values)
{
    const QByteArray name = QFile::encodeName(path.ToQString());
    if (!QFile::exists(path.ToQString()))
        return FALSE;
    ID3_Tag tag;
    tag.Link(name.constData(), ID3TT_ALL);
    QString text;
    if (Id3FrameText(tag, ID3FID_TITLE, text))
        values.title = CString::FromQString(text);
    if (Id3FrameText(tag, ID3FID_LEADARTIST, text))
        values.author = CString::FromQString(text);
    if (Id3FrameText(tag, ID3FID_SONGLEN, text) && !text.isEmpty()) {
        // Milliseconds; a negative or absurd length says nothing.
        const long long ms = std::strtoll(text.toLatin1().constData(), nullptr, 10);
        values.tagSeconds = ms > 0 && ms / 1000 <= INT_MAX ? int(ms / 1000) : 0;
    }
    if (const Mp3_Headerinfo* header = tag.GetMp3HeaderInfo())
        values.headerSeconds = int(header->time);
    return TRUE;
}

BOOL ReadMediaValues(const CString& path, MediaValues& values)
{
    const QByteArray name = QFile::encodeName(path.ToQString());
    TagLib::FileRef file(name.constData());
    if (file.isNull() || !file.audioProperties())
        return FALSE;
    if (const TagLib::Tag* tag = file.tag()) {
        values.title = CString::FromQString(QString::fromStdString(tag->title().to8Bit(true)));
        values.author = CString::FromQString(QString::fromStdString(tag->artist().to8Bit(true)));
    }
    values.seconds = file.audioProperties()->lengthInSeconds();
    return TRUE;
}
