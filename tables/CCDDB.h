#pragma once
// The audio CD client: reads an audio CD's table of contents, computes its
// disc identifier and asks a CDDB server (freedb protocol, level 5, over
// HTTP/1.0) for the disc's record, which a text frame's track list is
// written from. It keeps no user-interface state, so it can run on a
// worker thread; it shows no message itself.
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

#include <atomic>
#include <vector>

// A position on the disc: minutes, seconds and frames (75 a second).
struct CCDDBTrackPosition {
    int minute = 0;
    int second = 0;
    int frame = 0;
};

// A mirror site as the server lists it.
struct CCDDBSite {
    CString host;
    int port = 80;
    CString path = "/~cddb/cddb.cgi";
    int north = 1;     // 1 north, 0 south
    int latitude = 0;  // degrees * 60 + minutes
    int east = 1;      // 1 east, 0 west
    int longitude = 0; // degrees * 60 + minutes
    CString description;
};

// One match of a query.
struct CCDDBQueryResult {
    CString category;
    DWORD discId = 0;
    CString artist;
    CString title;
};

// One disc's record.
struct CCDDBDiscData {
    std::vector<int> trackOffsets; // in frames
    int discLength = 0;            // seconds
    int revision = 0;
    CString submitterProgram, submitterVersion, submitterComment;
    DWORD discId = 0;
    CString artist;
    CString title;
    std::vector<CString> trackTitles; // by track number from 0
    CString extendedDiscData;
    std::vector<CString> extendedTrackData; // by track number from 0
    std::vector<int> playOrder;
    int year = 0;
    CString genre;

    // Reads an xmcd record; FALSE when it is not a complete one (the
    // record is then reset).
    BOOL Parse(const CString& text);
    void Reset() { *this = CCDDBDiscData(); }
};

class CCDDB {
public:
    // The failure reasons a caller reads from GetNetError.
    static constexpr int kErrorTimedOut = 10060, kErrorUnresolved = 10022, kErrorBadAnswer = 10043,
                         kErrorNotConnected = 10061;
    static constexpr int kMaxResponse = 1 << 20; // a longer answer is refused
    static constexpr int kMaxTrack = 99;

    CCDDB() = default;
    virtual ~CCDDB() = default;

    // The CD drives (device paths), in the system's order.
    static void ListCdDrives(std::vector<CString>& drives);
    // The start of every track, then the lead-out. FALSE when the drive has
    // no disc, no track or no audio track; toc is then empty.
    BOOL ReadToc(std::vector<CCDDBTrackPosition>& toc, const CString& drive);
    BOOL GetDiscId(DWORD& discId, const CString& drive);
    static DWORD ComputeDiscId(const std::vector<CCDDBTrackPosition>& toc);

    // The server's mirror sites; a site line that does not parse is left out.
    BOOL Sites(std::vector<CCDDBSite>& sites, const CString& host, const CString& path, int port);
    // The matches of a disc; TRUE when at least one was read.
    BOOL Query(const CCDDBSite& site, DWORD discId, const std::vector<CCDDBTrackPosition>& toc,
               std::vector<CCDDBQueryResult>& results);
    BOOL Read(const CCDDBSite& site, DWORD discId, const CString& category, CCDDBDiscData& disc);

    virtual void GetHelloString(CString& hello);
    virtual CString GetUserName();
    virtual CString GetHostName();
    // Fetches url; mode 1 ends at a one-line answer, every mode at the
    // protocol's terminator line, which is cut off, or at the server's close
    // after a one-line answer. FALSE on a network failure (the reason in
    // GetNetError), an answer over kMaxResponse or a list cut short.
    virtual BOOL ReadResponse(const CString& url, CString& response, int mode);

    // "http" only when the server setting names it; otherwise "https".
    void SetScheme(const CString& scheme) { m_strScheme = scheme; }
    // Set from another thread, it ends the exchange under way; the operation fails.
    void SetCancel(const std::atomic<bool>* cancel) { m_pCancel = cancel; }
    int GetNetError() const { return m_nNetError; }
    int GetLastError() const { return m_nLastError; }
    const CString& GetLastResponse() const { return m_strLastResponse; }

    // A login or host name as the greeting carries it: letters and digits,
    // every other character "_"; "Unknown" for an empty name.
    static CString GreetingName(const CString& name);
    // A server value fit for the next request.
    static bool IsCategory(const CString& text);
    static bool ParseSiteLine(const CString& line, CCDDBSite& site);
    static bool ParseMatch(const CString& line, CCDDBQueryResult& match);

    CString m_strLastResponse;
    int m_nLastError = 0;
    int m_nTimeout = 2000;      // milliseconds without data before a read fails
    int m_nTimeLimit = 20000;   // milliseconds for a whole operation
    CString m_strClientName = "MfcCDDB";
    CString m_strClientVersion = "1.27";
    int m_nProtocolLevel = 5;

private:
    CString SiteUrl(const CString& host, int port, const CString& path) const;
    // The answer's body and status; FALSE when it could not be fetched.
    BOOL Exchange(const CString& url, int mode, CString& body, int& status);

    CString m_strScheme = "https";
    const std::atomic<bool>* m_pCancel = nullptr;
    int m_nNetError = 0;
};
