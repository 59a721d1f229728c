#pragma once
// A context menu as the user reads it, for comparing in tests: ids in order,
// '-' a separator, brackets around a sub-menu.
#include "platform/win/ZqMenu.h"

#include <sstream>
#include <string>
#include <vector>

namespace pavo_test {

inline std::string MenuSummary(const std::vector<ZqMenu::Item>& items)
{
    std::ostringstream out;
    int depth = 0;
    for (const ZqMenu::Item& item : items) {
        for (; depth > item.depth; --depth)
            out << "]";
        if (out.tellp() > 0 && out.str().back() != '[')
            out << ' ';
        if (item.subMenu)
            out << '[';
        else if (item.separator)
            out << '-';
        else
            out << item.nID;
        depth = item.subMenu ? item.depth + 1 : item.depth;
    }
    for (; depth > 0; --depth)
        out << "]";
    return out.str();
}

} // namespace pavo_test
