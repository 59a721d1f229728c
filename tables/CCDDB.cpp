/*
 * Identifies an audio CD and looks it up on a CDDB server over HTTP, then reads the xmcd record
 * that describes it. The table of contents gives the disc id; a query with both yields matches,
 * and the category and id of one match fetch its record. Requests go through one exchange path
 * that builds the URL, waits for a complete answer and checks its three-digit status, after which
 * line parsers turn the text into structures. Methods return FALSE on failure and leave the reason
 * in shared members, a network code or a drive error, so a caller must read them before the next
 * call.
 */
#include "tables/CCDDB.h"

#include "platform/cdrom/CdAudio.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/HttpGet.h"

#include <QSysInfo>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// A dot alone on its line ends a multi-line answer. The leading line break is part of the match,
// so a dot inside a line does not end the answer early.
constexpr const char* kCddbTerminator = "\r\n.\r\n";

// Takes the status from the first three characters, as 200 from "200 rock ...". A result of 0
// means there is no status, which Exchange reports as a bad answer.
int CddbStatus(const CString& body)
{
    if (body.GetLength() < 3)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (body[i] < '0' || body[i] > '9')
            return 0;
    return std::atoi(body.Left(3));
}

// Statuses 210 to 219 announce a list that runs to the terminator; with other codes the answer is
// its first line alone.
bool CddbIsMultiLine(int status) { return status >= 210 && status <= 219; }

// The lines of an answer, "\r\n" or "\n" ended.
std::vector<CString> CddbLines(const CString& text)
{
    std::vector<CString> lines;
    int start = 0;
    // A line break at the very end adds no empty last line, while empty lines in between are kept.
    // Text without a final break still yields its last line, which matters because ReadResponse
    // cuts the terminator together with the break before it.
    while (start < text.GetLength()) {
        int end = text.Find('\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The space-separated words of a line; rest receives what follows the
// count-th word (its leading spaces skipped).
std::vector<CString> CddbWords(const CString& line, int count, CString* rest = nullptr)
{
    std::vector<CString> words;
    int i = 0;
    const int n = line.GetLength();
    // Stops early when the line runs out, so the result can hold fewer than count words; callers
    // check the size before they index it.
    while (int(words.size()) < count) {
        while (i < n && line[i] == ' ')
            ++i;
        if (i >= n)
            break;
        const int start = i;
        while (i < n && line[i] != ' ')
            ++i;
        words.push_back(line.Mid(start, i - start));
    }
    if (rest) {
        while (i < n && line[i] == ' ')
            ++i;
        *rest = line.Mid(i);
    }
    return words;
}

// Tests count characters beginning at from, or all the rest when count is negative. An empty range
// fails, and so does one reaching past the end, before a character is read.
bool CddbAllDigits(const CString& text, int from = 0, int count = -1)
{
    const int end = count < 0 ? text.GetLength() : from + count;
    if (from >= end || end > text.GetLength())
        return false;
    for (int i = from; i < end; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Exactly eight hex digits in either case, so the value converted afterwards fits a DWORD.
bool CddbIsHexId(const CString& text)
{
    if (text.GetLength() != 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The host goes into the URL unescaped, so characters that would change its structure, such as
// ":", "/" or "@", are refused here.
bool CddbIsHostName(const CString& host)
{
    if (host.IsEmpty() || host.GetLength() > 253 || host[0] == '-' || host[0] == '.')
        return false;
    for (int i = 0; i < host.GetLength(); ++i) {
        const char c = host[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    }
    return true;
}

// A path the request can carry as it is: "/" and URL-safe characters.
bool CddbIsUrlPath(const CString& path)
{
    if (path.IsEmpty() || path[0] != '/')
        return false;
    for (int i = 0; i < path.GetLength(); ++i) {
        const char c = path[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == '_' || c == '~' || c == '/'))
            return false;
    }
    return true;
}

// "N123.45" (or S, E, W): the hemisphere flag and degrees * 60 + minutes.
bool CddbParseCoordinate(const CString& text, char positive, char negative, int& flag, int& minutes)
{
    if (text.GetLength() != 7 || (text[0] != positive && text[0] != negative) || !CddbAllDigits(text, 1, 3) ||
        !CddbAllDigits(text, 5, 2))
        return false;
    flag = text[0] == positive ? 1 : 0;
    // "N037.21" gives flag 1 and 37 * 60 + 21 = 2241 minutes; the sign lives only in the flag.
    minutes = std::atoi(text.Mid(1, 3)) * 60 + std::atoi(text.Mid(5, 2));
    return true;
}

CString CddbUnescaped(const CString& value)
{
    CString out;
    for (int i = 0; i < value.GetLength(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.GetLength()) {
            // Both characters of an escape are consumed together, so an escaped backslash followed
            // by "n" stays a backslash and an "n". An unknown escape, or a backslash at the very
            // end, is kept as written.
            const char next = value[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The n of "TTITLEn" or "EXTTn": 0 to 99, else -1.
int CddbTrackNumber(const CString& key, int prefixLength)
{
    const CString digits = key.Mid(prefixLength);
    // The limit of two digits also bounds the vectors Parse resizes by this number to 100 entries.
    if (digits.GetLength() < 1 || digits.GetLength() > 2 || !CddbAllDigits(digits))
        return -1;
    return std::atoi(digits);
}

CString CddbTrimmed(CString text)
{
    text.Trim();
    return text;
}

} // namespace

// --- xmcd records -----------------------------------------------------------------------------------------------

BOOL CCDDBDiscData::Parse(const CString& text)
{
    // Starts from an empty record, since most fields below are appended to rather than assigned.
    Reset();
    bool signature = false, inOffsets = false, lengthSeen = false, submittedSeen = false, idSeen = false,
         titleSeen = false, tooManyTracks = false;
    CString discTitle, playOrderText;
    int titleCount = 0, extendedCount = 0; // entries the record names
    for (const CString& line : CddbLines(text)) {
        if (!line.IsEmpty() && line[0] == '#') {
            const CString comment = CddbTrimmed(line.Mid(1));
            if (comment.GetLength() < 2)
                continue;
            if (comment.Left(4) == "xmcd") {
                signature = true;
            } else if (comment.Find("Track frame offsets:") >= 0) {
                // From here on, comment lines are read as frame offsets until the disc length line
                // closes the list.
                inOffsets = true;
            } else if (comment.Left(12) == "Disc length:") {
                inOffsets = false;
                lengthSeen = true;
                discLength = std::atoi(comment.Mid(12));
            } else if (comment.Left(9) == "Revision:") {
                revision = std::atoi(comment.Mid(9));
            } else if (comment.Left(14) == "Submitted via:") {
                CString rest;
                const std::vector<CString> words = CddbWords(comment.Mid(14), 2, &rest);
                // Program and version are both required; without them the record is rejected at
                // once, and what was already read is cleared.
                if (words.size() < 2) {
                    Reset();
                    return FALSE;
                }
                submitterProgram = words[0];
                submitterVersion = words[1];
                submitterComment = rest;
                submittedSeen = true;
            } else if (inOffsets) {
                // Takes whatever comment no earlier branch has claimed while the offset list is
                // open, so this branch has to stay last.
                trackOffsets.push_back(std::atoi(comment));
            }
            continue;
        }
        const int equals = line.Find('=');
        if (equals < 0)
            continue;
        const CString key = line.Left(equals);
        // Each line is unescaped before it is appended. A key may repeat to continue a long value,
        // which is why the text fields use += below.
        const CString value = CddbUnescaped(line.Mid(equals + 1));
        if (key == "DISCID") {
            if (value.GetLength() >= 8) {
                // Conversion stops at the first character that is not a hex digit, so from a
                // comma-separated list of eight-digit ids the first one is taken.
                discId = DWORD(std::strtoul(value, nullptr, 16));
                idSeen = true;
            }
        } else if (key == "DTITLE") {
            // Only collected here; artist and title are split after the loop, because the
            // separator may fall across two DTITLE lines.
            discTitle += value;
            titleSeen = true;
        } else if (key == "DYEAR") {
            year = std::atoi(value);
        } else if (key == "DGENRE") {
            genre += value;
        } else if (key.Left(6) == "TTITLE" || key.Left(4) == "EXTT") {
            const bool isTitle = key.Left(6) == "TTITLE";
            const int n = CddbTrackNumber(key, isTitle ? 6 : 4);
            if (n < 0) {
                // A missing, non-numeric or three-digit track number rejects the whole record, not
                // just this line.
                tooManyTracks = true;
                break;
            }
            // Grows only: a title listed after a later one keeps the later.
            std::vector<CString>& entries = isTitle ? trackTitles : extendedTrackData;
            if (int(entries.size()) < n + 1)
                entries.resize(size_t(n) + 1);
            entries[size_t(n)] += value;
            int& count = isTitle ? titleCount : extendedCount;
            // Holds the highest track number seen plus one, not the number of lines: TTITLE0 to
            // TTITLE9 give 10, even when a title is continued over several lines.
            count = std::max(count, n + 1);
        } else if (key == "EXTD") {
            extendedDiscData += value;
        } else if (key == "PLAYORDER") {
            playOrderText += value;
        }
    }
    // Year, genre, extended disc data and play order may be absent. Titles and extended track
    // entries must reach the same number: ten titles with nine EXTT entries fail, 10 against 9.
    if (tooManyTracks || !signature || trackOffsets.empty() || !lengthSeen || !submittedSeen || !idSeen ||
        !titleSeen || titleCount != extendedCount) {
        Reset();
        return FALSE;
    }
    // The first separator decides: "A / B / C" gives artist "A" and title "B / C". Without one,
    // the whole text serves as both.
    const int split = discTitle.Find(" / ");
    if (split >= 0) {
        artist = discTitle.Left(split);
        title = discTitle.Mid(split + 3);
    } else {
        artist = title = discTitle;
    }
    int start = 0;
    while (start < playOrderText.GetLength()) {
        int comma = playOrderText.Find(',', start);
        if (comma < 0)
            comma = playOrderText.GetLength();
        const CString number = CddbTrimmed(playOrderText.Mid(start, comma - start));
        // Empty items are skipped, so "3, 1,,2" gives 3, 1, 2.
        if (!number.IsEmpty())
            playOrder.push_back(std::atoi(number));
        start = comma + 1;
    }
    return TRUE;
}

// --- The disc -----------------------------------------------------------------------------------------------------

void CCDDB::ListCdDrives(std::vector<CString>& drives) { drives = ListCdDevices(); }

// Clears the list first, so it is empty after a failure, and m_nLastError then holds the drive
// error. The lookup methods below take the last entry as the lead-out, not as a track.
BOOL CCDDB::ReadToc(std::vector<CCDDBTrackPosition>& toc, const CString& drive)
{
    toc.clear();
    std::vector<CdPosition> positions;
    const CdTocError error = ReadCdToc(drive, positions);
    m_nLastError = int(error);
    if (error != CdTocError::None)
        return FALSE;
    for (const CdPosition& p : positions)
        toc.push_back({p.minute, p.second, p.frame});
    return TRUE;
}

// Packs three values into the id: the digit sum of the track start seconds modulo 255 in the top
// byte, the playing time in seconds in the middle, and the track count in the low byte. With
// tracks at 0:02 and 3:20 and the lead-out at 6:42, the digit sums are 2 and 2, the length is 402
// - 2 = 400 and the id is 04019002 in hex.
DWORD CCDDB::ComputeDiscId(const std::vector<CCDDBTrackPosition>& toc)
{
    // Needs at least one track and the lead-out; otherwise the id is 0.
    if (toc.size() < 2)
        return 0;
    const size_t tracks = toc.size() - 1;
    DWORD sum = 0;
    for (size_t i = 0; i < tracks; ++i)
        for (int seconds = toc[i].minute * 60 + toc[i].second; seconds > 0; seconds /= 10)
            sum += DWORD(seconds % 10);
    const CCDDBTrackPosition& leadOut = toc[tracks];
    // Frames are dropped from each position before subtracting. Rounding the difference instead
    // could change the length by a second, and then the id would no longer match the server's.
    const int length = (leadOut.minute * 60 + leadOut.second) - (toc[0].minute * 60 + toc[0].second);
    return ((sum % 255) << 24) | (DWORD(length) << 8) | DWORD(tracks);
}

BOOL CCDDB::GetDiscId(DWORD& discId, const CString& drive)
{
    std::vector<CCDDBTrackPosition> toc;
    if (!ReadToc(toc, drive))
        return FALSE;
    discId = ComputeDiscId(toc);
    return TRUE;
}

// --- Greeting -----------------------------------------------------------------------------------------------------

CString CCDDB::GreetingName(const CString& name)
{
    // An empty name would leave a gap between the "+" signs of the greeting, so a placeholder
    // fills it.
    if (name.IsEmpty())
        return "Unknown";
    CString out = name;
    // Replaces one for one, so the length stays the same: "my-host.lan" becomes "my_host_lan".
    for (int i = 0; i < out.GetLength(); ++i) {
        const char c = out[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            out.SetAt(i, '_');
    }
    return out;
}

CString CCDDB::GetUserName()
{
    // getpwuid returns null when the user id has no account entry; the empty name passed on then
    // becomes the placeholder.
    const passwd* entry = getpwuid(getuid());
    return GreetingName(entry && entry->pw_name ? CString(entry->pw_name) : CString());
}

CString CCDDB::GetHostName() { return GreetingName(CString::FromQString(QSysInfo::machineHostName())); }

void CCDDB::GetHelloString(CString& hello)
{
    // Each part escaped on its own: the "+" between them is the protocol's.
    hello.Format("hello=%s+%s+%s+%s&proto=%d", UrlEscape(GetUserName()).GetString(),
                 UrlEscape(GetHostName()).GetString(), UrlEscape(m_strClientName).GetString(),
                 UrlEscape(m_strClientVersion).GetString(), m_nProtocolLevel);
}

// --- Exchanges ----------------------------------------------------------------------------------------------------

BOOL CCDDB::ReadResponse(const CString& url, CString& response, int mode)
{
    // Cleared first, so that a code found after a failure belongs to this exchange.
    m_nNetError = 0;
    HttpGetOptions options;
    // Plain HTTP is allowed just for the scheme for which SiteUrl writes "http"; any other scheme
    // becomes https there.
    options.allowPlainHttp = m_strScheme.CompareNoCase("http") == 0;
    options.idleTimeoutMs = m_nTimeout;
    options.timeLimitMs = m_nTimeLimit;
    options.maxBytes = kMaxResponse;
    options.cancel = m_pCancel;
    bool complete = false;
    // Judges the body received so far and records in complete whether the answer is whole, which
    // the checks after the transfer rely on. Mode 1 also accepts a one-line answer as soon as its
    // line has ended; mode 0 waits for the terminator or the close.
    const auto enough = [&](const CString& body) {
        if (body.Find(kCddbTerminator) >= 0)
            return complete = true;
        // A one-line answer ends with its line.
        if (mode == 1 && body.GetLength() >= 3 && !CddbIsMultiLine(CddbStatus(body)) && body.Find('\n') >= 0)
            return complete = true;
        return false;
    };
    CString body;
    const HttpGetError error = HttpGet(url, options, body, enough);
    // The end of an HTTP/1.0 body is the server's close: a one-line answer
    // is whole then; a list without its terminator was cut short.
    if (error == HttpGetError::None && !complete && CddbStatus(body) != 0 && !CddbIsMultiLine(CddbStatus(body)))
        complete = true;
    // An answer cut short fails even when the transfer itself reported no error. The partial body
    // is kept in m_strLastResponse, and response is left as it was.
    if (error != HttpGetError::None || !complete) {
        m_strLastResponse = body;
        m_nLastError = 0;
        switch (error) {
        case HttpGetError::TimedOut: m_nNetError = kErrorTimedOut; break;
        case HttpGetError::Resolve: m_nNetError = kErrorUnresolved; break;
        case HttpGetError::Connect: m_nNetError = kErrorNotConnected; break;
        case HttpGetError::TooLarge:
        case HttpGetError::Transfer:
        case HttpGetError::BadUrl: m_nNetError = kErrorBadAnswer; break;
        default: m_nNetError = 0; break; // the connection closed before the answer ended
        }
        return FALSE;
    }
    // Drops the terminator and anything after it. A one-line answer has none and keeps its line
    // end.
    const int terminator = body.Find(kCddbTerminator);
    response = terminator >= 0 ? body.Left(terminator) : body;
    return TRUE;
}

// Host and path are inserted as they are, so callers check them with CddbIsHostName and
// CddbIsUrlPath first.
CString CCDDB::SiteUrl(const CString& host, int port, const CString& path) const
{
    CString url;
    url.Format("%s://%s:%d%s", m_strScheme.CompareNoCase("http") == 0 ? "http" : "https", host.GetString(), port,
               path.GetString());
    return url;
}

// Succeeds for any answer with a readable status, including codes that report an error; what the
// status means is left to the caller. m_strLastResponse is emptied on success and holds the body
// on a bad answer.
BOOL CCDDB::Exchange(const CString& url, int mode, CString& body, int& status)
{
    if (!ReadResponse(url, body, mode))
        return FALSE;
    status = CddbStatus(body);
    if (status == 0) {
        m_strLastResponse = body;
        m_nNetError = kErrorBadAnswer;
        return FALSE;
    }
    m_strLastResponse.Empty();
    return TRUE;
}

bool CCDDB::ParseSiteLine(const CString& line, CCDDBSite& site)
{
    CString rest;
    const std::vector<CString> words = CddbWords(line, 6, &rest);
    // The word count is tested first, since the other tests index the words. At most five digits
    // keep the port within int before its range is checked.
    if (words.size() < 6 || !CddbIsHostName(words[0]) || words[1].CompareNoCase("http") != 0 || !CddbAllDigits(words[2]) ||
        words[2].GetLength() > 5 || !CddbIsUrlPath(words[3]))
        return false;
    const int port = std::atoi(words[2]);
    if (port < 1 || port > 65535)
        return false;
    // Filled on the side and assigned at the end, so a rejected line leaves site untouched.
    CCDDBSite parsed;
    if (!CddbParseCoordinate(words[4], 'N', 'S', parsed.north, parsed.latitude) ||
        !CddbParseCoordinate(words[5], 'E', 'W', parsed.east, parsed.longitude))
        return false;
    parsed.host = words[0];
    parsed.port = port;
    parsed.path = words[3];
    parsed.description = rest;
    site = parsed;
    return true;
}

// One to 64 lowercase letters. Both the category of a match and the one given to Read must pass.
bool CCDDB::IsCategory(const CString& text)
{
    if (text.IsEmpty() || text.GetLength() > 64)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < 'a' || text[i] > 'z')
            return false;
    return true;
}

// Reads "rock 04019002 Band / Album" as category, hex id, artist and title. A line whose category
// or id fails leaves match unchanged.
bool CCDDB::ParseMatch(const CString& line, CCDDBQueryResult& match)
{
    CString rest;
    const std::vector<CString> words = CddbWords(line, 2, &rest);
    if (words.size() < 2 || !IsCategory(words[0]) || !CddbIsHexId(words[1]))
        return false;
    match.category = words[0];
    match.discId = DWORD(std::strtoul(words[1], nullptr, 16));
    const int slash = rest.Find('/');
    if (slash >= 0) {
        match.artist = CddbTrimmed(rest.Left(slash));
        match.title = CddbTrimmed(rest.Mid(slash + 1));
    } else {
        // Query reuses one match for all lines, so the artist of the line before has to be cleared
        // here.
        match.artist.Empty();
        match.title = CddbTrimmed(rest);
    }
    return true;
}

BOOL CCDDB::Sites(std::vector<CCDDBSite>& sites, const CString& host, const CString& path, int port)
{
    m_nNetError = 0;
    if (!CddbIsHostName(host) || !CddbIsUrlPath(path) || port < 1 || port > 65535) {
        m_nNetError = kErrorUnresolved;
        return FALSE;
    }
    CString hello, body;
    GetHelloString(hello);
    int status = 0;
    if (!Exchange(SiteUrl(host, port, path) + "?cmd=sites&" + hello, 0, body, status))
        return FALSE;
    if (!CddbIsMultiLine(status)) {
        m_nNetError = kErrorBadAnswer;
        return FALSE;
    }
    // Cleared only once a list has arrived, so a failed request keeps the caller's previous sites.
    sites.clear();
    const std::vector<CString> lines = CddbLines(body);
    for (size_t i = 1; i < lines.size(); ++i) {
        CCDDBSite site;
        if (ParseSiteLine(lines[i], site))
            sites.push_back(site);
    }
    return TRUE;
}

BOOL CCDDB::Query(const CCDDBSite& site, DWORD discId, const std::vector<CCDDBTrackPosition>& toc,
                  std::vector<CCDDBQueryResult>& results)
{
    m_nNetError = 0;
    // Refused without a network code: m_nNetError stays 0.
    if (toc.size() < 2 || !CddbIsHostName(site.host) || !CddbIsUrlPath(site.path))
        return FALSE;
    CString hello, command;
    GetHelloString(hello);
    const size_t tracks = toc.size() - 1;
    command.Format("?cmd=cddb+query+%08x+%d", unsigned(discId), int(tracks));
    // Track starts are sent in frames, 75 to the second, so 0:02 and 0 frames gives 150. The
    // lead-out that follows is sent in whole seconds.
    for (size_t i = 0; i < tracks; ++i)
        command.AppendFormat("+%d", (toc[i].minute * 60 + toc[i].second) * 75 + toc[i].frame);
    command.AppendFormat("+%d&", toc[tracks].minute * 60 + toc[tracks].second);
    CString body;
    int status = 0;
    // Mode 1, because a query may be answered by a single line with no terminator.
    if (!Exchange(SiteUrl(site.host, site.port, site.path) + command + hello, 1, body, status))
        return FALSE;
    // 202 means no match. m_nNetError stays 0, which sets this apart from a failed exchange.
    if (status == 202)
        return FALSE;
    CCDDBQueryResult match;
    if (status == 200) {
        if (body.GetLength() > 5) {
            // A 200 answer carries its match on the status line, so the code and its space, four
            // characters, are skipped before parsing.
            const std::vector<CString> lines = CddbLines(body.Mid(4));
            if (!lines.empty() && ParseMatch(lines[0], match)) {
                results.push_back(match);
                return TRUE;
            }
        }
        m_nNetError = kErrorBadAnswer;
        return FALSE;
    }
    if (!CddbIsMultiLine(status)) {
        m_nNetError = kErrorBadAnswer;
        return FALSE;
    }
    // Matches are appended and earlier ones kept, so success is measured by growth: TRUE only if
    // this call added at least one.
    const size_t before = results.size();
    const std::vector<CString> lines = CddbLines(body);
    for (size_t i = 1; i < lines.size(); ++i)
        if (ParseMatch(lines[i], match))
            results.push_back(match);
    return results.size() > before;
}

BOOL CCDDB::Read(const CCDDBSite& site, DWORD discId, const CString& category, CCDDBDiscData& disc)
{
    m_nNetError = 0;
    if (!IsCategory(category) || !CddbIsHostName(site.host) || !CddbIsUrlPath(site.path))
        return FALSE;
    CString hello, command, body;
    GetHelloString(hello);
    command.Format("?cmd=cddb+read+%s+%08x&", UrlEscape(category).GetString(), unsigned(discId));
    int status = 0;
    if (!Exchange(SiteUrl(site.host, site.port, site.path) + command + hello, 0, body, status))
        return FALSE;
    // Any status outside the list range counts as done without a record. A caller that must tell
    // the cases apart has to see whether disc changed.
    if (!CddbIsMultiLine(status))
        return TRUE; // the record stays as it was
    const int lineEnd = body.Find('\n');
    CCDDBDiscData parsed;
    // The record begins after the status line. Parsing into a local keeps disc intact when the
    // record is rejected.
    if (!parsed.Parse(lineEnd >= 0 ? body.Mid(lineEnd + 1) : CString())) {
        m_nNetError = kErrorBadAnswer;
        return FALSE;
    }
    disc = parsed;
    // The id asked for replaces the one in the record, whose DISCID line may name a different id
    // first.
    disc.discId = discId;
    return TRUE;
}
