#pragma once
// Small string and number arrays of the shell: a word list that travels as
// one comma-separated text, and two arrays that sort themselves in place.
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"

class CStringsArray : public CArray<CString, const CString&> {
public:
    // The elements in order with the separator between neighbours.
    CString Join(char separator) const;
    // Replaces the elements by the parts of text between separators and
    // returns their count; an empty text returns 0 and changes nothing.
    INT_PTR Split(const CString& text, char separator);
};

class CSortStringArray : public CStringArray {
public:
    // Ascending without regard to case; equal strings keep their order.
    void Sort();
};

class CSortUIntArray : public CUIntArray {
public:
    void Sort();
};
