#pragma once
// The program's command line: empty (the start-up wizard), "/N pages
// paper" (a new document on a catalogue paper), "/G pages" and ten label
// grid values (step x, step y, label width, label height, first origin x,
// origin y, option A, option B, columns, rows), or a document's path. An
// advanced-mode switch "/A" may stand first. A switch is a word of its own
// at the start of the line.
#include "platform/afx/CString.h"

#include <array>
#include <string>

struct CommandLine {
    enum Kind { Empty, NewOnPaper, NewOnGrid, Document, Refused };

    Kind kind = Empty;
    bool advancedMode = false;
    int pages = 0;
    int paperId = 0;
    std::array<int, 10> grid{};
    CString path; // Document: the whole text after the switch

    // Page counts that "/N" and "/G" accept.
    static constexpr int kMinPages = 1;
    static constexpr int kMaxPages = 999;

    // "/N" needs its two numbers and "/G" its eleven, with a page count in
    // range; anything less is Refused (the caller shows the text).
    static CommandLine Parse(const CString& text);
};

// "--help" (or "-h") and "--version" anywhere on the line: the French text
// to print on standard output before any window exists, the first of the two
// that stands on the line deciding. Empty when the line asks for neither, so
// that Qt's own options and the document path go on as before.
std::string CommandLineInformation(int argc, const char* const* argv);
