/*
 * Finds a domain's mail exchangers and returns them by rising preference. LookupMailExchangers
 * checks the name, then asks either the installed resolver or res_query, whose raw answer goes
 * through ParseMxAnswer. An installed resolver's list is returned as it stands, without sorting.
 */
#include "platform/net/MxLookup.h"

#include <algorithm>
#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>

namespace {

MxResolver& InstalledMxResolver()
{
    static MxResolver resolver;
    return resolver;
}

// 253 characters is the longest domain name in text form. The check also precedes an installed
// resolver.
bool MxDomainOk(const CString& domain)
{
    if (domain.IsEmpty() || domain.GetLength() > 253)
        return false;
    for (int i = 0; i < domain.GetLength(); ++i) {
        const char c = domain[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    }
    return true;
}

} // namespace

void SetMxResolver(MxResolver resolver) { InstalledMxResolver() = std::move(resolver); }

std::vector<CString> ParseMxAnswer(const unsigned char* answer, int length)
{
    std::vector<std::pair<int, CString>> found;
    ns_msg msg;
    if (!answer || length <= 0 || ns_initparse(answer, length, &msg) < 0)
        return {};
    const int count = ns_msg_count(msg, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr rr;
        if (ns_parserr(&msg, ns_s_an, i, &rr) < 0)
            return {};
        // Two bytes of preference and at least one of name; other record types, such as an alias,
        // are passed over.
        if (ns_rr_type(rr) != ns_t_mx || ns_rr_rdlen(rr) < 3)
            continue;
        const unsigned char* rdata = ns_rr_rdata(rr);
        // High byte first: 1 and 4 give 260.
        const int preference = (rdata[0] << 8) | rdata[1];
        char name[NS_MAXDNAME];
        // A name may point back to an earlier part of the message, so the bounds of the whole
        // message are passed.
        if (ns_name_uncompress(ns_msg_base(msg), ns_msg_end(msg), rdata + 2, name, sizeof name) < 0)
            return {};
        if (*name)
            found.emplace_back(preference, CString(name));
    }
    // Stable, so exchangers of equal preference keep the answer's order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CString> hosts;
    for (auto& f : found)
        hosts.push_back(f.second);
    return hosts;
}

std::vector<CString> LookupMailExchangers(const CString& domain)
{
    if (!MxDomainOk(domain))
        return {};
    if (InstalledMxResolver())
        return InstalledMxResolver()(domain);
    unsigned char answer[NS_PACKETSZ * 4];
    const int length = res_query(static_cast<const char*>(domain), ns_c_in, ns_t_mx, answer, sizeof answer);
    if (length <= 0)
        return {};
    // res_query may report the full length of an answer longer than the buffer; only the bytes
    // held may be parsed.
    return ParseMxAnswer(answer, std::min<int>(length, sizeof answer));
}
