#pragma once
// The spelling engine: lexicons, text blocks and suggestions in the call
// shapes the spelling check uses, over libhunspell.
//
// Main lexicons "ssce" + code + ".tlx" (br, am, fr, ge, sp, it, du, sw)
// open the system's hunspell dictionary of that language, whatever folder
// precedes the name; "ssce" + code + "2.clx" opens an empty companion.
// Any other name is a user lexicon: a UTF-8 text file holding a language
// line (two letters) then one entry a line, word TAB action TAB other word.
// Words cross the calls in code page 1252.
//
// Results are signed 16-bit; a negative one is an error code:
#include <cstdint>

constexpr int16_t SSCE_TOO_MANY_SESSIONS_ERR = -1;
constexpr int16_t SSCE_BAD_SESSION_ID_ERR = -2;
constexpr int16_t SSCE_WORD_NOT_FOUND_ERR = -3;       // also the end of a block
constexpr int16_t SSCE_FILE_NOT_FOUND_ERR = -4;
constexpr int16_t SSCE_TOO_MANY_LEXICONS_ERR = -5;
constexpr int16_t SSCE_UNKNOWN_ACTION_ERR = -6;
constexpr int16_t SSCE_BAD_LEXICON_ID_ERR = -7;
constexpr int16_t SSCE_BUFFER_TOO_SMALL_ERR = -8;
constexpr int16_t SSCE_READ_ONLY_LEXICON_ERR = -9;
constexpr int16_t SSCE_LEXICON_EXISTS_ERR = -14;
constexpr int16_t SSCE_TOO_MANY_BLOCKS_ERR = -15;
constexpr int16_t SSCE_BAD_BLOCK_ID_ERR = -16;
constexpr int16_t SSCE_WORD_TOO_LONG_ERR = -19;
constexpr int16_t SSCE_FILE_READ_ERR = -22;
constexpr int16_t SSCE_FILE_WRITE_ERR = -23;
constexpr int16_t SSCE_FILE_OPEN_ERR = -24;

// Result bits of SSCE_CheckBlock.
constexpr int16_t SSCE_MISSPELLED_WORD_RSLT = 0x01;
constexpr int16_t SSCE_AUTO_CHANGE_WORD_RSLT = 0x02;
constexpr int16_t SSCE_DOUBLED_WORD_RSLT = 0x80;

// Options honoured: 4, 8, 0x100 and the three that split words; the others
// are kept. A word the dictionaries hold whole ("aujourd'hui",
// "porte-monnaie") is always right; one they do not is, with the splitting
// options, checked part by part ("l'" and "avoin", "porte" and "monaie")
// and only its wrong part reported, or taken as two words written as one
// ("portemonnaie").
constexpr uint32_t SSCE_IGNORE_MIXED_DIGITS_OPT = 0x4;
constexpr uint32_t SSCE_IGNORE_ALL_CAPS_WORD_OPT = 0x8;
constexpr uint32_t SSCE_REPORT_DOUBLED_WORD_OPT = 0x100;
constexpr uint32_t SSCE_SPLIT_HYPHENATED_WORDS_OPT = 0x400;
constexpr uint32_t SSCE_SPLIT_CONTRACTED_WORDS_OPT = 0x800;
constexpr uint32_t SSCE_SPLIT_CONCATENATED_WORDS_OPT = 0x1000;

// Lexicon entry actions.
constexpr int SSCE_IGNORE_ACTION = 'i';
constexpr int SSCE_AUTO_CHANGE_ACTION = 'A';

// A lexicon's language as two letters in 16 bits; 0x7878 ("xx") any.
constexpr int SSCE_ANY_LANG = 0x7878;

int16_t SSCE_GetSid();
int16_t SSCE_SetRegTreeName(const char* tree);
// Folders and the user lexicon list, from profile section "SSCE".
int16_t SSCE_GetMainLexPath(char* buffer, int size);
int16_t SSCE_GetUserLexPath(char* buffer, int size);
int16_t SSCE_GetUserLexFiles(char* buffer, int size);
int16_t SSCE_SetUserLexFiles(const char* list);

int16_t SSCE_OpenLex(int16_t sid, const char* path, int32_t memBudget);
int16_t SSCE_CreateLex(int16_t sid, const char* path, int language);
int16_t SSCE_GetLexId(const char* path);
int16_t SSCE_CloseLex(int16_t sid, int16_t lexId);
int16_t SSCE_GetLexInfo(int16_t sid, int16_t lexId, int32_t* size, int32_t* format, int16_t* language);
int32_t SSCE_GetLex(int16_t sid, int16_t lexId, char* buffer, int32_t size);
int16_t SSCE_AddToLex(int16_t sid, int16_t lexId, const char* word, int action, const char* otherWord);
int16_t SSCE_DelFromLex(int16_t sid, int16_t lexId, const char* word);

int16_t SSCE_OpenBlock(int16_t sid, const char* text, int32_t length, int32_t size, int copy);
int16_t SSCE_CloseBlock(int16_t sid, int16_t blockId);
int16_t SSCE_CheckBlock(int16_t sid, int16_t blockId, char* word, int wordSize, char* otherWord, int otherSize);
int16_t SSCE_GetBlockInfo(int16_t sid, int16_t blockId, int32_t* length, int32_t* size, int32_t* cursor,
                          int32_t* words);
int16_t SSCE_GetBlock(int16_t sid, int16_t blockId, char* buffer, int32_t size);
int16_t SSCE_NextBlockWord(int16_t sid, int16_t blockId);
int16_t SSCE_ReplaceBlockWord(int16_t sid, int16_t blockId, const char* word);
int32_t SSCE_DelBlockWord(int16_t sid, int16_t blockId, char* deleted, int size);
int16_t SSCE_SetBlockCursor(int16_t sid, int16_t blockId, int32_t cursor);
int16_t SSCE_DelBlockText(int16_t sid, int16_t blockId, int32_t count);
int16_t SSCE_InsertBlockText(int16_t sid, int16_t blockId, const char* text);

// Suggestions from the last opened main lexicon: at most depth words,
// NUL-separated and ended by an empty one; scores by rank (100, 95, ...).
int16_t SSCE_Suggest(int16_t sid, const char* word, int depth, char* buffer, int32_t size, int16_t* scores,
                     int scoreCount);

int32_t SSCE_GetOption(int16_t sid, uint32_t option);
int32_t SSCE_SetOption(int16_t sid, uint32_t option, uint32_t value);

namespace SpellEngine {
// The folder of the hunspell dictionaries (tests); empty: the system's.
void SetDictionaryFolder(const char* folder);
// Closes every lexicon and block and forgets the options read (tests).
void Reset();
} // namespace SpellEngine
