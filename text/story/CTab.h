#pragma once
// CTab: an explicit tab stop of a paragraph: its position and its kind
// (bits 0-15 the alignment, 0 left, 1 right, 2 centred, 3 decimal; bits
// 16-31 the leader character, 0 for none).
struct CTab {
    int m_position = 0;
    int m_kind = 0;

    bool operator==(const CTab&) const = default;
};
