// The audio CD client: disc identifiers, tables of contents read from a disc
// image, the greeting, the exchanges with a loopback CDDB server (requests,
// answers, limits, values that must not reach a request), xmcd records and
// the dialog of choices.
#include "tables/CCDDB.h"
#include "view/dialogs/tables/CDlgFreeDB.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "tests/tables/FakeCddbServer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using pavo_test::FakeCddbServer;

namespace cddb_test {

using Ending = FakeCddbServer::Ending;

// Builds thirteen entries: twelve track starts and, last, the lead-out. The identifier code takes
// the last entry for the end of the disc and not for a track, so a list without a lead-out would
// lose its last track.
std::vector<CCDDBTrackPosition> TwelveTracks()
{
    // Tracks every 3:20 from 0:02, the lead-out at 45:10:20.
    std::vector<CCDDBTrackPosition> toc = {{0, 2, 0}};
    // Eleven more starts, whole seconds split into minutes and seconds: 200 becomes 3:20 and 2200
    // becomes 36:40.
    for (int seconds = 200; seconds <= 2200; seconds += 200)
        toc.push_back({seconds / 60, seconds % 60, 0});
    // The 20 frames are there to be dropped: the playing time below counts whole seconds, so
    // 45:10:20 weighs the same as 45:10:00.
    toc.push_back({45, 10, 20});
    return toc;
}

TEST(Cddb, DiscIdentifier)
{
    // The identifier packs three values: the track count in the low byte, the playing time in
    // seconds in the next two bytes, and the digit sum of the start times in the high byte. Here
    // 12 is 0x0C, 2708 is 0x0A94 and 53 is 0x35. The lead-out takes no part in the digit sum; its
    // 2710 seconds would have raised it to 63.
    const DWORD id = CCDDB::ComputeDiscId(TwelveTracks());
    EXPECT_EQ(id & 0xFF, 12u);
    EXPECT_EQ((id >> 8) & 0xFFFF, 2708u); // 45 * 60 + 10 - 2
    // Digit sums of 2, 200, 400 ... 2200 seconds: 2+2+4+6+8+1+3+5+7+9+2+4 = 53.
    EXPECT_EQ(id, 0x350A940Cu);
    // An empty table has no lead-out to measure from; the result is 0 instead of a read past the
    // list.
    EXPECT_EQ(CCDDB::ComputeDiscId({}), 0u);
}

// A CUE sheet and its BIN file of 10 seconds with three tracks.
QString WriteImage(const pavo_test::ScratchDir& dir, const char* trackKind)
{
    QFile bin(dir.file("disc.bin"));
    EXPECT_TRUE(bin.open(QIODevice::WriteOnly));
    // A CD second holds 75 sectors of 2352 bytes, so 750 sectors give 10 seconds. The sheet names
    // no end, so the length of the last track and the lead-out can come from this size alone.
    bin.write(QByteArray(750 * 2352, '\0'));
    bin.close();
    QFile cue(dir.file("disc.cue"));
    EXPECT_TRUE(cue.open(QIODevice::WriteOnly));
    // The sheet names its BIN file without a folder, so both must lie in the same directory. The
    // one trackKind goes to all three tracks: the disc is wholly audio or wholly data.
    cue.write(QStringLiteral("FILE \"disc.bin\" BINARY\n"
                             "  TRACK 01 %1\n    INDEX 01 00:00:00\n"
                             "  TRACK 02 %1\n    INDEX 01 00:04:00\n"
                             "  TRACK 03 %1\n    INDEX 01 00:07:30\n")
                  .arg(trackKind)
                  .toUtf8());
    return dir.file("disc.cue");
}

TEST(Cddb, TableOfContentsFromADiscImage)
{
    // Two directories, because WriteImage uses the same two file names each time and a second
    // image in the same place would overwrite the first, which GetDiscId still reads further down.
    pavo_test::ScratchDir audioDir, dataDir;
    CCDDB client;
    std::vector<CCDDBTrackPosition> toc;
    ASSERT_TRUE(client.ReadToc(toc, CString::FromQString(WriteImage(audioDir, "AUDIO"))));
    ASSERT_EQ(toc.size(), 4u);
    // Disc positions run two seconds ahead of the times in the sheet: INDEX 00:07:30 comes back as
    // 0:09:30. The fourth entry is the lead-out, 10 seconds of data plus the same two, 0:12:00.
    const int expected[4][3] = {{0, 2, 0}, {0, 6, 0}, {0, 9, 30}, {0, 12, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(toc[i].minute, expected[i][0]) << i;
        EXPECT_EQ(toc[i].second, expected[i][1]) << i;
        EXPECT_EQ(toc[i].frame, expected[i][2]) << i;
    }
    DWORD id = 0;
    // GetDiscId reads the image by itself, so its result must match the identifier computed from
    // the table that ReadToc gave.
    EXPECT_TRUE(client.GetDiscId(id, CString::FromQString(audioDir.file("disc.cue"))));
    EXPECT_EQ(id, CCDDB::ComputeDiscId(toc));

    // A disc with data tracks alone is refused. The list still holds the four entries of the audio
    // image at this point, so the next check proves that a failed read empties it.
    EXPECT_FALSE(client.ReadToc(toc, CString::FromQString(WriteImage(dataDir, "MODE1/2352"))));
    EXPECT_TRUE(toc.empty());
    EXPECT_FALSE(client.ReadToc(toc, CString::FromQString(dataDir.file("none.cue"))));
    // A path under /dev stands for a drive and not for an image; one that cannot be opened must
    // fail in the same way.
    EXPECT_FALSE(client.ReadToc(toc, "/dev/no-such-drive"));
}

// Replaces the lookups of the user and host names with fixed texts, so the expected requests do
// not depend on the machine that runs the tests. Both still pass through GreetingName, which keeps
// its cleaning of the names under test.
class NamedClient : public CCDDB {
public:
    // The blank and the hyphen are deliberate: each must come out as an underscore, since a raw
    // blank would split the greeting and the request line.
    CString user = "user 1", host = "pc-01";
    CString GetUserName() override { return GreetingName(user); }
    CString GetHostName() override { return GreetingName(host); }
};

TEST(Cddb, Greeting)
{
    NamedClient client;
    CString hello;
    client.GetHelloString(hello);
    EXPECT_EQ(hello, CString("hello=user_1+pc_01+MfcCDDB+1.27&proto=5"));
    // An empty name may not leave a gap between the plus signs, as the server tells the fields
    // apart by position; the word Unknown fills it.
    client.user.Empty();
    // Two Latin-1 bytes around a plain t. Bytes outside ASCII become underscores, one for each
    // byte. The hex escape ends before the t because t is not a hex digit.
    client.host = "\xE9t\xE9";
    client.GetHelloString(hello);
    EXPECT_EQ(hello, CString("hello=Unknown+_t_+MfcCDDB+1.27&proto=5"));
}

// A client on the loopback server, over plain http as its setting would name.
struct LoopbackClient {
    // The constructor asks the server for its port, so the server has to be running by then; as a
    // member it is built before the constructor body runs. It also outlives the client, since
    // members are destroyed in reverse order.
    FakeCddbServer server;
    NamedClient client;
    CCDDBSite site;
    LoopbackClient()
    {
        client.SetScheme("http");
        // The two limits differ widely so that a test can tell them apart:
        // FailuresEndWithinTheirLimits allows 3500 ms, which the shorter limit meets and the
        // longer one would not.
        client.m_nTimeout = 500;
        client.m_nTimeLimit = 4000;
        // The path of the site is left as CCDDBSite sets it; the requests expected in the query
        // and read tests show it as /~cddb/cddb.cgi.
        site.host = "127.0.0.1";
        site.port = server.Port();
    }
};

// The tail shared by the expected requests. It follows from the default names in NamedClient, so a
// change there must be repeated here.
constexpr const char* kHello = "hello=user_1+pc_01+MfcCDDB+1.27&proto=5";

TEST(Cddb, SitesKeepOnlyTheLinesThatParse)
{
    LoopbackClient loop;
    // Port 0 would mean that the server is not listening; stopping here avoids a row of misleading
    // failures.
    ASSERT_NE(loop.server.Port(), 0);
    // Ten lines, of which two are valid. The second valid one has the protocol in capitals and
    // runs of blanks between its fields, which must not matter. Each of the others breaks one
    // rule, so that loosening a single check adds an entry and shows up in the count.
    loop.server.Script({{"210 OK, site information follows\r\n"
                         "freedb.example.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Random server\r\n"
                         "mirror.example.net   HTTP   8080  /cddb/cddb.cgi   S033.52 E151.13   Sydney, Australia\r\n"
                         "ftp.example.org ftp 21 /pub N000.00 W000.00 Wrong protocol\r\n"
                         "bad.example.org http 80 /x N00.00 W000.00 Short coordinate\r\n"
                         "bad.example.org http 0 /x N000.00 W000.00 Port zero\r\n"
                         "bad.example.org http 70000 /x N000.00 W000.00 Port too high\r\n"
                         "bad.example.org http 80 x N000.00 W000.00 Relative path\r\n"
                         "bad.example.org http 80 /a?cmd=x N000.00 W000.00 Query in path\r\n"
                         "bad&host http 80 /x N000.00 W000.00 Bad host\r\n"
                         "short.example.org http 80\r\n"
                         ".\r\n"}});
    // Starts with three entries so that the size of two below proves that Sites replaces the list
    // and does not append to it.
    std::vector<CCDDBSite> sites(3);
    ASSERT_TRUE(loop.client.Sites(sites, "127.0.0.1", "/~cddb/cddb.cgi", loop.server.Port()));
    // Comparing the whole list also proves that a single request was sent.
    EXPECT_EQ(loop.server.Requests(),
              std::vector<std::string>{std::string("GET /~cddb/cddb.cgi?cmd=sites&") + kHello + " HTTP/1.0"});
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].host, CString("freedb.example.org"));
    EXPECT_EQ(sites[0].description, CString("Random server"));
    EXPECT_EQ(sites[1].host, CString("mirror.example.net"));
    EXPECT_EQ(sites[1].port, 8080);
    EXPECT_EQ(sites[1].path, CString("/cddb/cddb.cgi"));
    // South gives north 0 and east gives east 1. The digits after the point are minutes, not a
    // decimal part: S033.52 is 33 * 60 + 52 = 2032 minutes and E151.13 is 9073.
    EXPECT_EQ(sites[1].north, 0);
    EXPECT_EQ(sites[1].latitude, 33 * 60 + 52);
    EXPECT_EQ(sites[1].east, 1);
    EXPECT_EQ(sites[1].longitude, 151 * 60 + 13);
    EXPECT_EQ(sites[1].description, CString("Sydney, Australia"));

    // A status other than success fails the call even though the exchange itself went well, and
    // the error says that the answer was at fault.
    loop.server.Script({{"500 Command syntax error\r\n"}});
    EXPECT_FALSE(loop.client.Sites(sites, "127.0.0.1", "/~cddb/cddb.cgi", loop.server.Port()));
    EXPECT_EQ(loop.client.GetNetError(), CCDDB::kErrorBadAnswer);
}

TEST(Cddb, QueryAnswers)
{
    LoopbackClient loop;
    // Two tracks and the lead-out. In frames the starts are 2 * 75 = 150 and 200 * 75 + 5 = 15005;
    // the lead-out gives the total of 600 seconds. These numbers return in the expected request.
    const std::vector<CCDDBTrackPosition> toc = {{0, 2, 0}, {3, 20, 5}, {10, 0, 0}};
    const DWORD id = CCDDB::ComputeDiscId(toc);
    // An answer without a usable match fails with error 0, while a refusal by the server sets an
    // error, so callers can tell the two apart. In the third row the first line has a category
    // with an ampersand and the second an identifier of seven digits; both are dropped, and the
    // query ends like one without a match.
    const struct {
        const char* name;
        const char* body;
        bool ok;
        size_t matches;
        int error;
    } rows[] = {
        {"one exact match", "200 rock 7a0b5c0e Artist / Album\r\n", true, 1, 0},
        {"inexact matches", "211 close matches found\r\nrock 7a0b5c0e A / B\r\njazz 7a0b5c0f C / D\r\n"
                            "misc 7a0b5c10 No artist\r\n.\r\n", true, 3, 0},
        {"a match that may not reach a request",
         "211 close matches found\r\nrock&cmd=x 7a0b5c0e A / B\r\nrock 7a0b5c0 A / B\r\n.\r\n", false, 0, 0},
        {"no match", "202 No match found\r\n", false, 0, 0},
        {"error", "403 Database entry is corrupt\r\n", false, 0, CCDDB::kErrorBadAnswer},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        loop.server.Script({{row.body}});
        std::vector<CCDDBQueryResult> results;
        EXPECT_EQ(loop.client.Query(loop.site, id, toc, results) != FALSE, row.ok);
        EXPECT_EQ(results.size(), row.matches);
        EXPECT_EQ(loop.client.GetNetError(), row.error);
        // Exactly one request for each row: setting a new script also starts a new list of
        // requests, otherwise the count would grow with the rows.
        ASSERT_EQ(loop.server.Requests().size(), 1u);
        char expected[200];
        // The identifier is padded to eight digits. Here the digit sum is 2 + 2 = 4, the time 598
        // seconds (0x256) and there are 2 tracks, so it reads 04025602; without padding the
        // leading zero would be lost.
        std::snprintf(expected, sizeof expected, "GET /~cddb/cddb.cgi?cmd=cddb+query+%08x+2+150+15005+600&%s HTTP/1.0",
                      unsigned(id), kHello);
        EXPECT_EQ(loop.server.Requests()[0], expected);
        if (row.matches == 1) {
            EXPECT_EQ(results[0].category, CString("rock"));
            // The match carries the identifier sent by the server, not the one asked for; an
            // inexact match differs from it, and a later read needs the server's own.
            EXPECT_EQ(results[0].discId, 0x7a0b5c0eu);
            EXPECT_EQ(results[0].artist, CString("Artist"));
            EXPECT_EQ(results[0].title, CString("Album"));
        }
        if (row.matches == 3) {
            EXPECT_EQ(results[1].category, CString("jazz"));
            // A match without " / " leaves the artist empty and puts the whole text in the title.
            // An xmcd record differs here: there the text fills both.
            EXPECT_TRUE(results[2].artist.IsEmpty());
            EXPECT_EQ(results[2].title, CString("No artist"));
        }
    }
}

// A complete record, shared by the read test and by XmcdRecords, which cuts exact pieces out of
// it; altering a line here means altering the piece named there. The title of track 0 runs over
// two lines that must be joined, and that of track 1 holds the two-character escapes for tab, line
// break and backslash.
const char* const kRecord = "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t15005\r\n#\r\n"
                            "# Disc length: 600 seconds\r\n#\r\n# Revision: 3\r\n"
                            "# Submitted via: Ripper 2.1 made by hand\r\n#\r\n"
                            "DISCID=7a0b5c0e\r\nDTITLE=Groupe / Disque\r\nDYEAR=1999\r\nDGENRE=Rock\r\n"
                            "TTITLE0=Une tr\r\nTTITLE0=\xE8s longue\r\nTTITLE1=Deux\\tB\\nC\\\\D\r\n"
                            "EXTD=\r\nEXTT0=live\r\nEXTT1=\r\nPLAYORDER=2,1,2\r\n";

TEST(Cddb, ReadTakesTheRecordOfTheAskedDisc)
{
    LoopbackClient loop;
    loop.server.Script({{std::string("210 rock 7a0b5c0e CD database entry follows\r\n") + kRecord + ".\r\n"}});
    CCDDBDiscData disc;
    // Asks for another identifier than the record names. The disc must keep the one asked for, as
    // it describes the disc in the drive, whatever DISCID the server filed it under.
    ASSERT_TRUE(loop.client.Read(loop.site, 0x11223344, "rock", disc));
    EXPECT_EQ(loop.server.Requests(),
              std::vector<std::string>{std::string("GET /~cddb/cddb.cgi?cmd=cddb+read+rock+11223344&") + kHello +
                                       " HTTP/1.0"});
    EXPECT_EQ(disc.discId, 0x11223344u);
    EXPECT_EQ(disc.artist, CString("Groupe"));
    EXPECT_EQ(disc.title, CString("Disque"));
    ASSERT_EQ(disc.trackTitles.size(), 2u);
    EXPECT_EQ(disc.trackTitles[0], CString("Une tr\xE8s longue"));
    EXPECT_EQ(disc.trackTitles[1], CString("Deux\tB\nC\\D"));
    EXPECT_EQ(disc.trackOffsets, (std::vector<int>{150, 15005}));
    EXPECT_EQ(disc.discLength, 600);
    EXPECT_EQ(disc.revision, 3);
    EXPECT_EQ(disc.submitterProgram, CString("Ripper"));
    EXPECT_EQ(disc.submitterVersion, CString("2.1"));
    EXPECT_EQ(disc.submitterComment, CString("made by hand"));
    EXPECT_EQ(disc.year, 1999);
    EXPECT_EQ(disc.playOrder, (std::vector<int>{2, 1, 2}));

    // Another status leaves the record as it was.
    loop.server.Script({{"401 Specified CDDB entry not found.\r\n"}});
    // TRUE here means that the exchange worked, not that a record came. The disc therefore keeps
    // the old identifier and does not take 0x55667788.
    EXPECT_TRUE(loop.client.Read(loop.site, 0x55667788, "rock", disc));
    EXPECT_EQ(disc.discId, 0x11223344u);
    // A category that is not one lower-case word never reaches a request.
    loop.server.Script({});
    // With an empty script the server has no answer to give. The check that follows looks at the
    // requests received, so the refusal must happen before anything is sent.
    EXPECT_FALSE(loop.client.Read(loop.site, 0x55667788, "rock&cmd=x", disc));
    EXPECT_FALSE(loop.client.Read(loop.site, 0x55667788, "Rock", disc));
    EXPECT_TRUE(loop.server.Requests().empty());
    EXPECT_EQ(disc.artist, CString("Groupe"));
}

TEST(Cddb, FailuresEndWithinTheirLimits)
{
    LoopbackClient loop;
    std::vector<CCDDBSite> sites;
    // The first answer exceeds the size limit by its status line and ten bytes. The third carries
    // a full list with its closing dot, yet must be refused because of the way the connection
    // ends; no network error is set for it, hence 0.
    const struct {
        const char* name;
        FakeCddbServer::Answer answer;
        int error;
    } rows[] = {
        {"answer over 1 MB", {"210 OK\r\n" + std::string(CCDDB::kMaxResponse + 10, 'x'), Ending::Whole},
         CCDDB::kErrorBadAnswer},
        {"stalled server", {"210 OK\r\nfreedb.example.org http 80 /x N000.00 W000.00 S\r\n", Ending::Stall},
         CCDDB::kErrorTimedOut},
        {"connection closed early", {"210 OK\r\nfreedb.example.org http 80 /x N000.00 W000.00 S\r\n.\r\n",
                                     Ending::CloseEarly}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        loop.server.Script({row.answer});
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(loop.client.Sites(sites, "127.0.0.1", "/~cddb/cddb.cgi", loop.server.Port()));
        // Below the total limit of 4000, so a stalled server has to be given up by the shorter
        // limit on waiting.
        EXPECT_LT(timer.elapsed(), 3500);
        EXPECT_EQ(loop.client.GetNetError(), row.error);
        EXPECT_FALSE(loop.client.GetLastResponse().IsEmpty()) << "what arrived is kept";
    }
    // Nothing listens on the port of a server that has stopped; a host that is no name is never asked.
    int closedPort = 0;
    {
        // Takes a port that was free a moment ago and gives it back at the end of the block, so
        // that the connection is refused at once and does not wait for a limit.
        FakeCddbServer stopped;
        closedPort = stopped.Port();
    }
    EXPECT_FALSE(loop.client.Sites(sites, "127.0.0.1", "/~cddb/cddb.cgi", closedPort));
    EXPECT_EQ(loop.client.GetNetError(), CCDDB::kErrorNotConnected);
    EXPECT_FALSE(loop.client.Sites(sites, "bad host", "/~cddb/cddb.cgi", 80));
    EXPECT_EQ(loop.client.GetNetError(), CCDDB::kErrorUnresolved);
}

TEST(Cddb, XmcdRecords)
{
    const std::string record = kRecord;
    // Works on a copy, so the rows do not affect each other, and changes the first occurrence
    // only. The searched text must occur in the record: otherwise find returns npos and replace
    // throws std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = record;
        return text.replace(text.find(from), from.size(), to);
    };
    const auto without = [&](const std::string& line) { return replaced(line, ""); };
    // Each row departs from the complete record in one point. The row for track 100 adds a title
    // and an extended text together, so that the counts stay equal and the number alone is at
    // fault.
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } rows[] = {
        {"complete", record, true},
        {"no Submitted via", without("# Submitted via: Ripper 2.1 made by hand\r\n"), false},
        {"Submitted via with one word", replaced("Ripper 2.1 made by hand", "Ripper"), false},
        {"no signature", without("# xmcd\r\n"), false},
        {"no offsets", without("#\t150\r\n#\t15005\r\n"), false},
        {"no disc length", without("# Disc length: 600 seconds\r\n"), false},
        {"short DISCID", without("DISCID=7a0b5c0e\r\n") + "DISCID=7a0b5c0\r\n", false},
        {"no DTITLE", without("DTITLE=Groupe / Disque\r\n"), false},
        {"track 100", record + "TTITLE100=Trop\r\nEXTT100=\r\n", false},
        {"track without number", record + "TTITLE=Rien\r\n", false},
        {"unequal title and extended counts", without("EXTT1=\r\n"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCDDBDiscData disc;
        EXPECT_EQ(disc.Parse(CString(row.text)) != FALSE, row.ok);
        if (!row.ok)
            EXPECT_TRUE(disc.trackTitles.empty() && disc.artist.IsEmpty());
    }
    // A disc title without " / " names both; a trailing number ends the play order.
    CCDDBDiscData disc;
    // A slash without blanks around it is part of the title and does not separate artist from
    // title. The new line stands at the end of the record, which also shows that the keywords may
    // come in another order.
    std::string single = without("DTITLE=Groupe / Disque\r\n") + "DTITLE=Compilation/2\r\n";
    // 15 is the length of the text searched for. The new order ends in a number with no comma
    // after it, which must still be taken.
    single.replace(single.find("PLAYORDER=2,1,2"), 15, "PLAYORDER=3,1");
    ASSERT_TRUE(disc.Parse(CString(single)));
    EXPECT_EQ(disc.artist, CString("Compilation/2"));
    EXPECT_EQ(disc.title, CString("Compilation/2"));
    EXPECT_EQ(disc.playOrder, (std::vector<int>{3, 1}));
    // A title given after a later one does not drop it.
    ASSERT_TRUE(disc.Parse(CString(record + "TTITLE5=Cinq\r\nEXTT5=\r\nTTITLE2=Trois\r\nEXTT2=\r\n")));
    // The highest number sets the size: 5 gives six titles, with 3 and 4 left as gaps. TTITLE2
    // comes after TTITLE5 and must fill its place without shrinking the list. The disc is reused,
    // so Parse also has to replace the earlier content.
    ASSERT_EQ(disc.trackTitles.size(), 6u);
    EXPECT_EQ(disc.trackTitles[5], CString("Cinq"));
    EXPECT_EQ(disc.trackTitles[2], CString("Trois"));
}

TEST(Cddb, DialogOfChoices)
{
    using D = CDlgFreeDB;
    // Runs the dialog once: unticks the given boxes, confirms, and returns the choices as a bit
    // mask. Whether the box for extended texts was enabled goes out through the reference.
    const auto run = [](int hasExtended, const std::vector<int>& untick, bool& extendedEnabled) {
        D dialog;
        dialog.m_bHasExtendedData = hasExtended;
        // Has to be set up before DoModal, which blocks until the dialog closes; the steps run
        // while it is open.
        pavo_test::WhenModal([&] {
            extendedEnabled = pavo_test::ModalControl(D::IDC_TRACK_EXTENDED)->isEnabled();
            for (int id : untick)
                qobject_cast<QCheckBox*>(pavo_test::ModalControl(id))->setChecked(false);
            // Must come last, since it closes the dialog and its controls are gone afterwards.
            pavo_test::ClickModal(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return dialog.m_nChoices;
    };
    bool enabled = false;
    // Six boxes, all ticked at the start, give six bits: 63. Losing bit 4, worth 16, leaves the 47
    // expected below.
    EXPECT_EQ(run(1, {}, enabled), 63);
    EXPECT_TRUE(enabled);
    // Without any second text the box is off and greyed: bit 4 off.
    EXPECT_EQ(run(0, {}, enabled), 47);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(run(1, {D::IDC_ALBUM_TITLE, D::IDC_ARTIST, D::IDC_TRACK_NUMBERS, D::IDC_TRACK_TITLES,
                      D::IDC_TRACK_EXTENDED, D::IDC_DURATIONS},
                  enabled),
              0);
}

} // namespace cddb_test
