#pragma once
// Vector<T>: the story's growable array. It keeps no count of used
// elements: its size is its capacity, and each owner keeps its own count
// beside it. An index beyond the capacity raises the invalid-argument
// exception rather than reaching outside the block.
#include "platform/afx/CException.h"

#include <cstddef>
#include <vector>

template <class T> class Vector {
public:
    Vector() = default;
    // n elements, value-initialised (0 for numbers and pointers).
    explicit Vector(unsigned n) : m_items(n) {}
    Vector(unsigned n, const T& value) : m_items(n, value) {}

    // Capacity n, keeping the first min(n, capacity) elements.
    void SetSize(unsigned n)
    {
        if (n == 0) {
            RemoveAll();
            return;
        }
        m_items.resize(n);
        m_items.shrink_to_fit();
    }
    void RemoveAll()
    {
        m_items.clear();
        m_items.shrink_to_fit();
    }
    unsigned GetSize() const { return unsigned(m_items.size()); }
    // Exchanges the blocks of the two arrays (no element is copied).
    void Swap(std::vector<T>& other) noexcept { m_items.swap(other); }

    T& operator[](std::size_t i)
    {
        if (i >= m_items.size())
            AfxThrowInvalidArgException();
        return m_items[i];
    }
    const T& operator[](std::size_t i) const
    {
        if (i >= m_items.size())
            AfxThrowInvalidArgException();
        return m_items[i];
    }

private:
    std::vector<T> m_items;
};
