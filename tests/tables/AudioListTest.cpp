// The audio list's values, read from files the test writes: an MP3 frame
// by frame with its tag written through id3lib, WAV files tagged through
// TagLib.
#include "tables/CTableMP3.h"
#include "tests/common/TestUtil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-variable"
#include <id3/tag.h>
#pragma GCC diagnostic pop
#include <taglib/tag.h>
#include <taglib/wavfile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// MPEG-1 layer III, 32 kbit/s, 44.1 kHz, mono: 104 bytes, 1152 samples;
// half a second more than asked, as the play time is whole seconds.
void WriteMp3Frames(const QString& path, int seconds)
{
    // For 2 seconds, 2.5 * 44100 / 1152 = 95.7 gives 95 frames, or 2.48 seconds of sound, which
    // reads as 2. Without the half second, rounding the frame count down would lose a whole
    // second.
    const int frames = int((seconds + 0.5) * 44100.0 / 1152.0);
    QByteArray frame(104, '\0');
    // These four header bytes state the format given above, and the frame's 104 bytes follow from
    // it (144 * 32000 / 44100, rounded down). A reader finds the next header by that length, so
    // the two must change together.
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x10);
    frame[3] = char(0xC0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < frames; ++i)
        f.write(frame);
}

// Adds an ID3v2 tag to the frames already in the file; length is in milliseconds, as text. A null
// text leaves its frame out of the tag altogether.
void TagMp3(const QString& path, const char* title, const char* artist, const char* length)
{
    const QByteArray name = QFile::encodeName(path);
    ID3_Tag tag;
    tag.Link(name.constData(), ID3TT_NONE);
    const std::pair<ID3_FrameID, const char*> frames[] = {
        {ID3FID_TITLE, title}, {ID3FID_LEADARTIST, artist}, {ID3FID_SONGLEN, length}};
    for (const auto& [id, text] : frames) {
        if (!text)
            continue;
        // The tag takes the frame over and deletes it, so there is no delete here.
        auto* frame = new ID3_Frame(id);
        frame->GetField(ID3FN_TEXT)->Set(text);
        tag.AttachFrame(frame);
    }
    tag.Update(ID3TT_ID3V2);
}

// 8-bit mono PCM at 100 samples a second.
void WriteWav(const QString& path, int seconds, const char* title)
{
    // One byte a sample, so 100 bytes a second, the same figure as the byte rate below.
    const quint32 data = quint32(seconds) * 100;
    QByteArray bytes(44, '\0');
    uchar* p = reinterpret_cast<uchar*>(bytes.data());
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    qToLittleEndian<quint32>(36 + data, p + 4);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(1, p + 22);
    qToLittleEndian<quint32>(100, p + 24);
    qToLittleEndian<quint32>(100, p + 28);
    qToLittleEndian<quint16>(1, p + 32);
    qToLittleEndian<quint16>(8, p + 34);
    std::memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(data, p + 40);
    // 0x80 is the middle of unsigned 8-bit samples, that is, silence.
    bytes.append(QByteArray(int(data), char(0x80)));
    {
        // The block closes the file, so the samples are on disk before TagLib opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    if (title) {
        const QByteArray name = QFile::encodeName(path);
        TagLib::RIFF::WAV::File file(name.constData());
        ASSERT_TRUE(file.isValid());
        file.tag()->setTitle(TagLib::String(title, TagLib::String::UTF8));
        ASSERT_TRUE(file.save());
    }
}

// Flattens the list into one vector, so a row of four columns is four strings one after another
// and an expected table can be compared at once.
std::vector<std::string> Entries(const CTableMP3& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetBranch(i).m_strName.GetString());
    return names;
}

} // namespace

TEST(AudioList, DurationsReadWithTheirFallbacks)
{
    EXPECT_EQ(CTableMP3::FormatDuration(3725), CString("1:02:05"));
    EXPECT_EQ(CTableMP3::FormatDuration(125), CString("02:05"));

    pavo_test::ScratchDir dir;
    QDir().mkpath(dir.file("Album"));
    // The tag's length wins; a length of 0, or one beyond any count of
    // seconds, gives way to the MPEG header.
    const QString tagged = dir.file("Album/long.mp3"), zero = dir.file("Album/zero.mp3");
    const QString absurd = dir.file("Album/absurde.mp3");
    WriteMp3Frames(tagged, 2);
    // 3725000 ms are 3725 s, or 1:02:05, though the frames last only 2 s.
    TagMp3(tagged, "Le \"grand\" air", "Ana", "3725000");
    WriteMp3Frames(zero, 125);
    TagMp3(zero, "Court", nullptr, "0");
    WriteMp3Frames(absurd, 3);
    // In seconds this is about 1e14, far more than 32 bits hold, so the 3 s of frames are shown.
    TagMp3(absurd, "Faux", nullptr, "99999999999999999");
    // TagLib fills what an MP3 tag cannot hold: a WAV's title and length.
    const QString wav = dir.file("vague.wav"), bare = dir.file("nu.wav");
    WriteWav(wav, 125, "Vague");
    WriteWav(bare, 0, nullptr);

    CTableMP3 list;
    EXPECT_EQ(list.GetMode(), CArborescenceDraw::kAudioList);
    const unsigned all = CTableMP3::kAuthor | CTableMP3::kTitle | CTableMP3::kDuration | CTableMP3::kLocation;
    const CString root = CString::FromQString(dir.path() + "/");
    list.Collect({CString::FromQString(tagged), CString::FromQString(zero), CString::FromQString(absurd),
                  CString::FromQString(wav), CString::FromQString(bare)},
                 root, FALSE, all);
    // A quote in a title comes out doubled. A tagged file with no artist has an empty author,
    // while the untagged nu.wav shows a question mark for author and title, and an empty duration
    // for its length of 0.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{
                                 "Ana", "Le \"\"grand\"\" air", "1:02:05", "Album/long.mp3",  //
                                 "", "Court", "02:05", "Album/zero.mp3",                      //
                                 "", "Faux", "00:03", "Album/absurde.mp3",                    //
                                 "", "Vague", "02:05", "vague.wav",                           //
                                 "?", "?", "", "nu.wav"}));
    // The list is flat: no entry hangs below another.
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.GetBranch(i).m_nParent, -1);
}

TEST(AudioList, ColumnsAndLocationsFollowTheChoices)
{
    pavo_test::ScratchDir dir;
    QDir().mkpath(dir.file("Album.2001"));
    std::vector<CString> paths;
    for (const char* name : {"Album.2001/un.mp3", "Album.2001/deux.mp3", "Album.2001/trois"}) {
        WriteMp3Frames(dir.file(name), 1);
        // The tag says 125 s, so the durations below are 02:05 although each file holds one second
        // of frames.
        TagMp3(dir.file(name), name, "X", "125000");
        paths.push_back(CString::FromQString(dir.file(name)));
    }
    // Title and duration of 3 files: 3 rows of 2.
    CTableMP3 list;
    const unsigned chosen = CTableMP3::kTitle | CTableMP3::kDuration;
    EXPECT_EQ(CTableMP3::CountColumns(chosen), 2);
    list.Collect(paths, CString(), FALSE, chosen);
    ASSERT_EQ(list.GetCount(), 6);
    // Entries run row by row, so 0 and 1 are the title and duration of the first file.
    EXPECT_EQ(list.GetBranch(0).m_strName, CString("Album.2001/un.mp3"));
    EXPECT_EQ(list.GetBranch(1).m_strName, CString("02:05"));

    // The root with and without its final '/'; hidden extensions cut in the
    // file name, never in a folder name.
    struct Case {
        QString root;
        BOOL hide;
        const char* first;
        const char* last;
    };
    // The root is cut off as plain text, so one without its slash leaves a leading slash. The dot
    // in Album.2001 starts no extension: trois keeps its folder name whole when extensions are
    // hidden.
    const Case cases[] = {
        {dir.path() + "/", FALSE, "Album.2001/un.mp3", "Album.2001/trois"},
        {dir.path(), FALSE, "/Album.2001/un.mp3", "/Album.2001/trois"},
        {dir.path() + "/", TRUE, "Album.2001/un", "Album.2001/trois"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        CTableMP3 located;
        located.Collect(paths, CString::FromQString(c.root), c.hide, CTableMP3::kLocation);
        ASSERT_EQ(located.GetCount(), 3);
        EXPECT_EQ(located.GetBranch(0).m_strName, CString(c.first));
        EXPECT_EQ(located.GetBranch(2).m_strName, CString(c.last));
    }
    // No column, no entry.
    CTableMP3 none;
    none.Collect(paths, CString(), FALSE, 0);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(CTableMP3::CountColumns(0), 0);
}
