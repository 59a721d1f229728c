/*
 * Builds one SEffet for a given kind with fixed starting parameters, so tests can change a single
 * field and leave the rest alone. The kind selects a row of a switch, and a local lambda writes
 * that row into the record. The record is returned by value and no state is kept between calls.
 */
#pragma once
// Effect records as their effect pages first fill them, for tests and the
// effect sheet tool.
#include "pictures/SEffet.h"
#include "platform/gdi/GdiTypes.h"

namespace effect_test {

inline SEffet DefaultEffect(int kind)
{
    SEffet e;
    e.m_nType = kind;
    // Writes all eight parameters, so a row's missing trailing values become 0. m_nParam9 and
    // m_nParam10 are not touched; a test that depends on them sets them itself.
    auto set = [&e](DWORD p1, DWORD p2, DWORD p3, DWORD p4 = 0, DWORD p5 = 0, DWORD p6 = 0, DWORD p7 = 0,
                    DWORD p8 = 0) {
        e.m_nParam1 = p1, e.m_nParam2 = p2, e.m_nParam3 = p3, e.m_nParam4 = p4;
        e.m_nParam5 = p5, e.m_nParam6 = p6, e.m_nParam7 = p7, e.m_nParam8 = p8;
    };
    constexpr DWORD white = RGB(255, 255, 255);
    // Two values of 100 in one DWORD, in the lowest and the highest byte: 0x64000064.
    constexpr DWORD tiles = 100u | (100u << 24);
    switch (kind) {
    case 1: case 2: case 4: case 12: case 13: case 14: set(0, 0, 5, 4500); break;
    case 3: set(0, 0, 100, 4500); break;
    case 5: set(0, 0, 16); break;
    case 6: set(0, 0, 8); break;
    case 9: set(1, 0, 1, 10, 50, 50, 50, 0); break;
    case 10: set(0, 0, 3); break;
    case 11: set(0, 0, RGB(200, 120, 40), 0); break;
    case 15: set(0, 0, 20, 10, 5, 196, 0, 1); break;
    case 16: set(0, 0, 3, 5, 50, white, 0); break;
    case 17: set(0, 0, 10, 10, 5, 50, 1); break;
    case 18: set(0, 0, 25); break;
    case 19: set(0, 0, 125, 0x0a7bff); break;
    case 20: set(0, 0, 125, white); break;
    case 21: set(0, 0, 5, 5); break;
    case 22: set(0, 0, 5); break;
    case 23: set(0, 0, 20); break;
    case 24: set(0, 0, 10, 10, 5, 1, 0, 0); break;
    case 25: set(0, 0, 25, 0, 360); break;
    case 26: set(0, 0, 100, 0, 75); break;
    case 27: set(0, 0, 20, 20, 20); break;
    case 28: set(1, 0, 25, 25, 75); break;
    case 29: set(0, 0, 100, 25, 0, 360); break;
    case 30: set(0, 0, 20, 20, 20, 0); break;
    case 32: set(0, 0, 0, 1); break;
    case 33: set(0, 0, 100, 5, 4500); break;
    case 34: set(0, 0, 5, 5, 0); break;
    case 35: set(0, 0, 5, 50, white, 0); break;
    case 36: set(0, 0, 10); break;
    case 37: case 38: set(0, 1, 50, 20, white); break;
    case 39: set(0, 0, tiles, 127); break;
    case 40: case 41: case 42: set(0, 0, tiles, 2); break;
    case 43: set(0, 0, 5, 10); break;
    // Kinds without a row, such as 7, keep the parameters that SEffet's construction gave them.
    default: break;
    }
    return e;
}

} // namespace effect_test
