#pragma once
// The desktop's own programs for a file and a mail: xdg-open shows a local
// file in its default program, xdg-email opens the user's mail program with a
// new message. Both are found on PATH and started with an argument list, no
// shell (StartProgram).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// Opens the local file (absolute '/' path in the ANSI code page); FALSE when
// the path is not absolute, xdg-open is missing or could not be started.
BOOL OpenLocalFile(const CString& path);

// A new message in the mail program with the subject and the files attached
// (absolute paths). Waits for xdg-email, which hands the message over and
// ends; FALSE when it is missing, failed, or the subject holds a line break.
BOOL ComposeMailWithProgram(const CString& subject, const std::vector<CString>& attachments);

// The text holds a carriage return or a line feed (refused in a header).
bool HasLineBreak(const CString& text);
