#pragma once
// The version text of a document's header, "Version M.m…", as the number Mm
// (5.11 gives 51), as the program reads it; -1 when that text is not made of
// digits. Header-only: the thumbnailer reads headers without the document
// library.
#include <string>

inline int HeaderVersionFromText(const std::string& text)
{
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot <= 8 || dot + 1 >= text.size())
        return -1;
    const std::string digits = text.substr(8, dot - 8) + text[dot + 1];
    if (digits.size() > 6)
        return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
