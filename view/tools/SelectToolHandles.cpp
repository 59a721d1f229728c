/*
 * Looks up a handle code's cursor, prompt and press state in a fixed table by linear search.
 */
#include "view/tools/SelectToolHandles.h"

#include "platform/win/WinInput.h"

const HandleInfo* FindHandleInfo(int code)
{
    // A row has either a standard cursor or a program cursor number, not both. Codes 15 and 16
    // have no row and so give null; the table is static, so a returned pointer stays valid.
    static const HandleInfo table[] = {
        {0, IDC_SIZENESW, 0, 51304, 5},   {3, IDC_SIZENWSE, 0, 51304, 7},  {4, IDC_SIZENWSE, 0, 51304, 9},
        {7, IDC_SIZENESW, 0, 51304, 11},  {8, IDC_SIZEWE, 0, 51305, 13},   {10, IDC_SIZEWE, 0, 51305, 15},
        {1, IDC_SIZENS, 0, 51306, 17},    {5, IDC_SIZENS, 0, 51306, 19},   {2, nullptr, 229, 51312, 21},
        {6, nullptr, 229, 51312, 22},     {9, nullptr, 230, 51313, 23},    {11, nullptr, 230, 51313, 24},
        {12, nullptr, 232, 51314, 32},    {13, nullptr, 266, 59168, 34},   {14, nullptr, 264, 59169, 36},
        {17, nullptr, 619, 59172, 80},    {18, nullptr, 264, 0, 85},
    };
    for (const HandleInfo& info : table)
        if (info.code == code)
            return &info;
    return nullptr;
}
