#pragma once
// The view's current text attributes, which new text takes.
struct TextAttributes {
    int font = -1; // index in the application's font list
    int size = 0;  // points
    int bold = 0, italic = 0, underline = 0;
    int just[2] = {0, 0};
    int extra = 0;
    // What new text starts with.
    int defaultFont = -1, defaultSize = 0;
    int defaultBold = 0, defaultItalic = 0, defaultUnderline = 0;
    int listKind = 0; // 0 none, 1 bullets, 2 numbered
    // The language and hyphenation switch of the selected text, and what new
    // text starts with.
    int language = 0, hyphenation = 0;
    int defaultLanguage = 0, defaultHyphenation = 0;
};
