/*
 * Turns a list of audio files into a flat list of cell texts, file after file. The tag is read
 * first, and the general media values fill only what it leaves empty. Each file adds exactly as
 * many entries as CountColumns answers for the same bits, so the flat list can be cut into rows of
 * that length.
 */
#include "tables/CTableMP3.h"

#include "platform/audio/AudioTags.h"

#include <bit>

CTableMP3::CTableMP3() { m_nMode = kAudioList; }

int CTableMP3::CountColumns(unsigned columns)
{
    // Bits outside the four columns are masked off, so they add nothing to the count.
    return std::popcount(columns & (kAuthor | kTitle | kDuration | kLocation));
}

CString CTableMP3::FormatDuration(int seconds)
{
    CString text;
    const int hours = seconds / 3600, minutes = seconds / 60 % 60;
    if (hours > 0)
        text.Format("%d:%02d:%02d", hours, minutes, seconds % 60);
    else
        text.Format("%02d:%02d", minutes, seconds % 60);
    return text;
}

void CTableMP3::Collect(const std::vector<CString>& paths, const CString& root, BOOL bHideExtensions,
                        unsigned columns)
{
    for (const CString& path : paths) {
        Id3Values tag;
        ReadId3Values(path, tag);
        CString title = tag.title, author = tag.author, duration;
        // A length of 0 in the tag says nothing: the header's play time
        // counts then.
        const int seconds = tag.tagSeconds > 0 ? tag.tagSeconds : tag.headerSeconds;
        if (seconds > 0)
            duration = FormatDuration(seconds);
        MediaValues media;
        if ((title.IsEmpty() || author.IsEmpty() || duration.IsEmpty()) && ReadMediaValues(path, media)) {
            if (title.IsEmpty())
                title = media.title;
            if (author.IsEmpty())
                author = media.author;
            if (duration.IsEmpty())
                duration = FormatDuration(media.seconds);
        }
        CString location = bHideExtensions ? WithoutExtension(path) : path;
        location = location.GetLength() > root.GetLength() ? location.Mid(root.GetLength()) : CString();
        // A media length of 0 has been formatted as "00:00"; it is shown as an empty cell instead.
        if (duration == "00:00")
            duration.Empty();
        if (author.IsEmpty() && title.IsEmpty())
            author = title = "?";
        const CString values[] = {author, title, duration, location};
        // Index c matches bit 1 << c: location is index 3 and bit 8.
        for (int c = 0; c < 4; ++c) {
            if (!(columns & (1u << c)))
                continue;
            SBranche entry;
            entry.m_strName = values[c];
            entry.m_strName.Replace("\"", "\"\"");
            AddBranch(entry);
        }
    }
}
