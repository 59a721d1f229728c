#pragma once
// The hyphenation library: one libhyphen dictionary per library number,
// loaded on first use. A number without a dictionary, or whose file is
// missing or unreadable, hyphenates nothing.
//
// Library numbers: 42 English (US), 7 French, 8 and 50 German, 17 Spanish,
// 11 Italian, 4 Dutch, 18 Swedish.

// The library number the next ddhyphen call uses.
void ddSetLangnum(int langnum);

// word: zero-terminated, in the ANSI code page, below 160 bytes. Fills
// pattern (160 bytes, zeroed by the caller) with one code per letter:
// '2' a hyphen may follow the letter, 'c' a hyphen may follow it with the
// letter written "k" (ck -> k-k), 'd' a hyphen may follow the letter
// before it, written twice; '0' none. Answers the word's length when it
// filled the pattern, else 0. work is scratch room of 160 bytes.
int ddhyphen(const char* word, char* pattern, char* work);

namespace Hyphen {
constexpr int kBufferSize = 160;
// Makes the library number use the pattern file at path instead of the
// system's (tests); an empty path gives the system's back.
void SetDictionaryPath(int langnum, const char* path);
} // namespace Hyphen
