#pragma once
// The help pages the program ships (the content folder's "aide/") and the
// help contexts that open them: the topics of the windows and dialogs, and
// the numbered topics some commands ask for. Any other context opens the
// contents page, so that help always shows something.
#include "platform/afx/AfxTypes.h"

#include <QString>
#include <span>

struct HelpTopic {
    DWORD context;
    const char* page;   // a file of the help folder
    const char* anchor; // a section of that page; empty for its top
};

// Every context with a page of its own.
std::span<const HelpTopic> HelpTopics();

// The contents page, shown without a context or for an unknown one.
constexpr const char* kHelpContentsPage = "index.html";

// The page and section that show help for a WinHelp command and its data.
struct HelpPage {
    QString file;
    QString anchor;
};
HelpPage HelpPageFor(UINT nCmd, DWORD_PTR dwData);
