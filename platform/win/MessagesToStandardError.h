#pragma once
// Programs without a window (command-line tools) never wait on one: while
// this is on, every message box that no test script answers writes its text
// on the standard error and answers as if it were closed, as it does when
// there is no window system at all.
void AfxSetMessagesToStandardError(bool on);
// The boxes written on the standard error so far, so that a tool's exit
// status can say that something went wrong.
int AfxMessagesWrittenToStandardError();
