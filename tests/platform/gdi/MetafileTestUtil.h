#pragma once
// Metafiles written by hand, record by record, for the reader and player tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace metafile_test {

inline void Put16(std::vector<unsigned char>& b, int v)
{
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}

inline void Put32(std::vector<unsigned char>& b, uint32_t v)
{
    Put16(b, int(v & 0xFFFF));
    Put16(b, int(v >> 16));
}

// A Windows metafile: records of 16-bit words, then the header in front.
struct Wmf {
    std::vector<unsigned char> records;
    int objects = 0;

    Wmf& Rec(int function, std::initializer_list<int> words, const std::string& bytes = {})
    {
        const size_t byteWords = (bytes.size() + 1) / 2;
        Put32(records, uint32_t(3 + words.size() + byteWords));
        Put16(records, function);
        for (int w : words)
            Put16(records, w);
        std::string padded = bytes;
        if (padded.size() & 1)
            padded.push_back('\0');
        records.insert(records.end(), padded.begin(), padded.end());
        return *this;
    }
    // The bytes of a record given as raw parameter bytes.
    Wmf& Raw(int function, const std::vector<unsigned char>& params)
    {
        Put32(records, uint32_t(3 + params.size() / 2));
        Put16(records, function);
        records.insert(records.end(), params.begin(), params.end());
        return *this;
    }
    std::vector<unsigned char> Bytes(int type = 1, int version = 0x0300) const
    {
        std::vector<unsigned char> b;
        std::vector<unsigned char> body = records;
        Put32(body, 3); // end record
        Put16(body, 0);
        Put16(b, type);
        Put16(b, 9);
        Put16(b, version);
        Put32(b, uint32_t(9 + body.size() / 2));
        Put16(b, objects);
        Put32(b, 3);
        Put16(b, 0);
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
    // With the placeable header: box in its units, units per inch.
    std::vector<unsigned char> Placeable(int left, int top, int right, int bottom, int inch) const;
};

// Metafile bytes behind a placeable header: box in its units, units per inch.
inline std::vector<unsigned char> WithPlaceableHeader(const std::vector<unsigned char>& body, int left, int top,
                                                      int right, int bottom, int inch)
{
    std::vector<unsigned char> b;
    Put32(b, 0x9AC6CDD7);
    Put16(b, 0);
    for (int v : {left, top, right, bottom, inch})
        Put16(b, v);
    Put32(b, 0);
    int checksum = 0;
    for (size_t i = 0; i < b.size(); i += 2)
        checksum ^= b[i] | (b[i + 1] << 8);
    Put16(b, checksum);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline std::vector<unsigned char> Wmf::Placeable(int left, int top, int right, int bottom, int inch) const
{
    return WithPlaceableHeader(Bytes(), left, top, right, bottom, inch);
}

// An enhanced metafile: 32-bit records after the header record.
struct Emf {
    std::vector<unsigned char> records;
    int count = 0;
    int handles = 1;

    Emf& Rec(uint32_t type, std::initializer_list<uint32_t> values, const std::vector<unsigned char>& extra = {})
    {
        Put32(records, type);
        Put32(records, uint32_t(8 + values.size() * 4 + extra.size()));
        for (uint32_t v : values)
            Put32(records, v);
        records.insert(records.end(), extra.begin(), extra.end());
        ++count;
        return *this;
    }
    // frame in 1/100 mm; the device is 96 dpi (3780 px per metre).
    std::vector<unsigned char> Bytes(int frameLeft, int frameTop, int frameRight, int frameBottom) const
    {
        std::vector<unsigned char> body = records;
        for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) // end record
            Put32(body, v);
        std::vector<unsigned char> b;
        Put32(b, 1);
        Put32(b, 88);
        const auto px = [](int hundredths) { return uint32_t(int(hundredths * 96 / 2540)); };
        for (uint32_t v : {px(frameLeft), px(frameTop), px(frameRight), px(frameBottom)})
            Put32(b, v);
        for (int v : {frameLeft, frameTop, frameRight, frameBottom})
            Put32(b, uint32_t(v));
        Put32(b, 0x464D4520);
        Put32(b, 0x10000);
        Put32(b, uint32_t(88 + body.size()));
        Put32(b, uint32_t(count + 2));
        Put16(b, handles);
        Put16(b, 0);
        for (uint32_t v : {0u, 0u, 0u})
            Put32(b, v);
        for (uint32_t v : {960u, 960u, 254u, 254u}) // 96 dpi
            Put32(b, v);
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
};

inline uint32_t F(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace metafile_test
