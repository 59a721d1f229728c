#pragma once
// Automatic hyphenation of one word through the hyphenation library.
#include <string_view>

namespace Hyphenation {

// Hyphenation values of a run (CCharAttr::m_flag2).
constexpr int kOff = 0;
constexpr int kOn = 1;
constexpr int kMark = 3;        // hyphen after this letter
constexpr int kMarkDoubled = 7; // the letter written twice, then the hyphen
constexpr int kMarkK = 11;      // the letter written "k", then the hyphen
// A mark has both low bits set.
inline bool IsMark(int flag2) { return (flag2 & 3) == 3; }

// Words this long or longer are never passed to the library.
constexpr size_t kMaxWord = 160;

// The library number of a run's language code; 0 for none.
int LibraryNumber(int language);

} // namespace Hyphenation

// The last hyphenation point among the word's first `limit` letters, in
// the run's language: answers 0 (none) or the mark, and in kept the count
// of letters that stay before the hyphen (0 when none).
int HyphenateWord(std::string_view word, int limit, int language, int& kept);
