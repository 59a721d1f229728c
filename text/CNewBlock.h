#pragma once
// CNewBlock: the text block of a text frame, as far as page objects need
// it: re-running its line breaking.

class CNewBlock {
public:
    // Lays the whole text out again from its first character.
    int ReflowAll() { return ++m_nReflows; }

    int m_nReflows = 0; // layouts run so far
};
