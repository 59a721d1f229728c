// The header page of an Access file: version, database password and page
// encoding. mdbtools reads a protected file without asking, so the password
// is checked here. Part of the header is hidden under a fixed RC4 stream, and
// from Jet 4 on the password also under the file's creation date.
#include "platform/db/DbReaders.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kMaskedStart = 0x18;
constexpr size_t kVersionOffset = 0x14;
constexpr size_t kEncodingKeyOffset = 0x3E;
constexpr size_t kPasswordOffset = 0x42;
constexpr size_t kCreationDateOffset = 0x72;
constexpr size_t kHeaderBytes = 0x100;

void Rc4(const unsigned char* key, size_t keyLength, unsigned char* data, size_t length)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = (unsigned char)i;
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[size_t(i) % keyLength]) & 255;
        std::swap(s[i], s[j]);
    }
    for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 255];
    }
}

} // namespace

bool ParseAccessHeader(std::string_view bytes, DbAccessHeader& header, CString& error)
{
    header = DbAccessHeader();
    const bool jet = bytes.size() >= kHeaderBytes && bytes.substr(4, 15) == "Standard Jet DB";
    const bool ace = bytes.size() >= kHeaderBytes && bytes.substr(4, 16) == std::string_view("Standard ACE DB\0", 16);
    if (!jet && !ace) {
        error = CString::FromUtf8("Le fichier n'est pas une base de données Access.");
        return false;
    }
    unsigned char page[kHeaderBytes];
    std::memcpy(page, bytes.data(), sizeof page);
    const unsigned version = page[kVersionOffset] | page[kVersionOffset + 1] << 8;
    const bool jet3 = version == 0;
    static const unsigned char key[] = {0xC7, 0xDA, 0x39, 0x6B};
    Rc4(key, sizeof key, page + kMaskedStart, jet3 ? 126 : 128);

    header.version = int(version);
    header.encoded = std::memcmp(page + kEncodingKeyOffset, "\0\0\0\0", 4) != 0;
    QString password;
    if (jet3) {
        for (size_t i = 0; i < 20 && page[kPasswordOffset + i]; ++i)
            password += QChar(char16_t(page[kPasswordOffset + i]));
        header.password = CString::FromQString(password);
        return true;
    }
    // The creation date (an automation date) as a 32-bit integer, its bytes
    // laid over the password's again and again.
    double created = 0;
    std::memcpy(&created, page + kCreationDateOffset, sizeof created);
    unsigned char mask[4] = {};
    if (created > -2147483648.0 && created < 2147483648.0) {
        const int days = int(created);
        for (int i = 0; i < 4; ++i)
            mask[i] = (unsigned char)((unsigned(days) >> (8 * i)) & 0xFF);
    }
    for (size_t i = 0; i < 40; i += 2) {
        const char16_t c = char16_t((page[kPasswordOffset + i] ^ mask[i % 4]) |
                                    (page[kPasswordOffset + i + 1] ^ mask[(i + 1) % 4]) << 8);
        if (!c)
            break;
        password += QChar(c);
    }
    header.password = CString::FromQString(password);
    // An .accdb with a password is encrypted, which mdbtools cannot read.
    header.encrypted = version >= 2 && (header.encoded || !header.password.IsEmpty());
    return true;
}

bool ReadAccessHeader(const CString& path, DbAccessHeader& header, CString& error)
{
    FILE* f = std::fopen(path.ToUtf8().c_str(), "rb");
    if (!f) {
        error = CString::FromUtf8("Impossible d'ouvrir le fichier ") + path + ".";
        return false;
    }
    char buf[kHeaderBytes] = {};
    const size_t got = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return ParseAccessHeader(std::string_view(buf, got), header, error);
}
