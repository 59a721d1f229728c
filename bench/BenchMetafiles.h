/*
 * Writes the records into a buffer of their own first, because the header that goes in front of
 * them holds the total length, known only after the last record. The generator's seed is fixed, so
 * within one build the same count gives the same bytes each time.
 */
#pragma once
// A clip-art-like Windows metafile (no placeable header, its window 9600 x
// 5400): polygons of about 24 pixels across, outlined with a hairline pen
// and each with its own brush.
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<unsigned char> PolygonMetafile(int count)
{
    const auto put16 = [](std::vector<unsigned char>& b, int v) {
        b.push_back(uint8_t(v & 0xFF));
        b.push_back(uint8_t((v >> 8) & 0xFF));
    };
    std::vector<unsigned char> records;
    const auto record = [&](int function, const std::vector<int>& words) {
        // Sizes count 16-bit words, including the two of the size itself and the function's: a
        // polygon has 1 + 10 parameter words, hence 14.
        const uint32_t size = uint32_t(3 + words.size());
        put16(records, int(size & 0xFFFF));
        put16(records, int(size >> 16));
        put16(records, function);
        for (int w : words)
            put16(records, w);
    };
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> x(0, 9600), y(0, 5400), d(-60, 60), c(0, 255);
    record(0x0103, {8});
    record(0x020B, {0, 0});
    record(0x020C, {5400, 9600});
    record(0x02FA, {0, 0, 0, 0, 0}); // black hairline pen, slot 0
    record(0x012D, {0});
    for (int i = 0; i < count; ++i) {
        record(0x02FC, {0, c(rng) | c(rng) << 8, c(rng), 0}); // brush, slot 1
        record(0x012D, {1});
        const int cx = x(rng), cy = y(rng);
        std::vector<int> poly{5};
        for (int k = 0; k < 5; ++k) {
            poly.push_back(cx + d(rng));
            poly.push_back(cy + d(rng));
        }
        record(0x0324, poly);
        // Frees slot 1 for the next brush, so two object slots are enough whatever the count.
        record(0x01F0, {1});
    }
    record(0x0000, {});
    std::vector<unsigned char> bytes;
    // Nine header words plus the records: 38 for no polygon, and 29 more for each one.
    const uint32_t words = uint32_t(9 + records.size() / 2);
    for (int v : {1, 9, 0x0300, int(words & 0xFFFF), int(words >> 16), 2, 16, 0, 0})
        put16(bytes, v);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}
