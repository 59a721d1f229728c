/*
 * Supplies caret tests as plain data: a text, a starting caret, the presses to replay in order and
 * the state to find after the last one. Nothing here touches a block or a view, so whoever runs
 * the table must set the text and caret, apply each press and compare. Positions count characters
 * from 0, a CR being one of them, and lines count from 0.
 */
#pragma once
// Scripted caret moves over graphic text, each with the caret, line and
// signed selection it ends with; the block's own test runs them on the block,
// the view's through its keys.
#include "platform/afx/AfxTypes.h"

#include <vector>

namespace graphictext_scripts {

// A key as the user presses it: the move, with Shift and Ctrl.
enum Key { kHome, kEnd, kLeft, kRight, kUp, kDown };
struct Press {
    Key key;
    bool shift = false;
    bool ctrl = false;
    // One entry can stand for several moves: 5 with kRight takes the caret from 0 to 5 in
    // "abc\rdef", one of the five being spent on the CR.
    UINT repeat = 1;
};

struct Script {
    const char* name;
    const char* text;
    int start;
    std::vector<Press> keys;
    int caret;
    int line;
    // Caret minus anchor, 0 when they meet: from 2, three steps right and four left under Shift
    // end at caret 1, so 1 - 2 = -1.
    int selection; // signed
};

inline std::vector<Script> MoveScripts()
{
    const Press right{kRight}, left{kLeft};
    return {
        {"empty: Right", "", 0, {right}, 0, 0, 0},
        {"empty: Left", "", 0, {left}, 0, 0, 0},
        {"empty: Ctrl+End", "", 0, {{kEnd, false, true}}, 0, 0, 0},
        {"empty: Down", "", 0, {{kDown}}, 0, 0, 0},
        {"empty: Ctrl+Right", "", 0, {{kRight, false, true}}, 0, 0, 0},
        {"Right x5 crosses the CR", "abc\rdef", 0, {{kRight, false, false, 5}}, 5, 1, 0},
        {"Right stops at the end", "ab", 0, {{kRight, false, false, 9}}, 2, 0, 0},
        {"Shift+Right x3, Shift+Left x4", "abcdef", 2,
         {{kRight, true}, {kRight, true}, {kRight, true}, {kLeft, true}, {kLeft, true}, {kLeft, true}, {kLeft, true}},
         1, 0, -1},
        {"back onto the anchor clears", "abcdef", 2, {{kRight, true}, {kLeft, true}}, 2, 0, 0},
        {"Shift+End stops before the CR", "abc\rdef", 1, {{kEnd, true}}, 3, 0, 2},
        {"Home at a line start stays", "abc\rdef", 4, {{kHome}}, 4, 1, 0},
        {"End before a break stays", "abc\rdef", 3, {{kEnd}}, 3, 0, 0},
        {"Ctrl+Right passes a word and its spaces", "abc  def", 0, {{kRight, false, true}}, 5, 0, 0},
        {"Ctrl+Left goes back before the word", "abc  def", 5, {{kLeft, false, true}}, 0, 0, 0},
        {"Ctrl+Left over spaces takes the word before", "abc  def", 8, {{kLeft, false, true}}, 5, 0, 0},
        {"Down onto a shorter line", "abcdef\rab\rxyz", 5, {{kDown}}, 9, 1, 0},
        {"Up on line 0", "abc\rdef", 2, {{kUp}}, 2, 0, 0},
        {"Up to the line above", "abc\rdef", 6, {{kUp}}, 2, 0, 0},
        {"Down on the last line", "abc\rdef", 5, {{kDown}}, 5, 1, 0},
        {"Ctrl+Up on line 0", "abc def", 5, {{kUp, false, true}}, 5, 0, 0},
        {"Ctrl+Down to the paragraph end", "ab cd\ref", 1, {{kDown, false, true}}, 5, 0, 0},
        {"Ctrl+Up to the paragraph start", "ab\rcd ef", 6, {{kUp, false, true}}, 3, 1, 0},
        {"Ctrl+Shift+Home over a forward selection", "abcdef", 2,
         {{kRight, true}, {kRight, true}, {kHome, true, true}}, 0, 0, -2},
        {"Ctrl+Shift+End selects to the end", "ab\rcd", 1, {{kEnd, true, true}}, 5, 1, 4},
        {"a plain move clears the selection", "abcdef", 1, {{kRight, true}, {kRight}}, 3, 0, 0},
    };
}

} // namespace graphictext_scripts
