#pragma once
// Opening a web page in the user's browser (the shell's "open" verb on an
// address). Only http and https addresses are opened: an address that comes
// from a setting must not start a program or open a local file.
#include "platform/afx/CString.h"

#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

// The address with the query items appended (encoded by QUrlQuery); an
// invalid URL when the address is not an absolute http or https URL.
QUrl WebAddress(const CString& address, const std::vector<std::pair<CString, CString>>& query = {});
// Opens a valid http or https URL; FALSE when refused or the desktop failed.
BOOL OpenWebPage(const QUrl& url);
// A link's target: an absolute http, https or mailto URL; a text without a
// scheme is taken as an http address. Any other scheme (file:, a program's
// command line) gives an invalid URL.
QUrl LinkAddress(const CString& link);
// Opens a valid link URL (http, https, mailto); FALSE when refused or the
// desktop failed.
BOOL OpenLink(const QUrl& url);
// Opens a local file (a help page) in the desktop's program for it, through
// xdg-open, which tells only when it ends whether a program could be
// started: failed then runs on the event loop (no browser set or none
// installed). FALSE, with failed not run, when the URL is no local file or
// nothing can be started at all.
BOOL OpenLocalPage(const QUrl& url, std::function<void()> failed);
// Whether the desktop names a default program for mailto: addresses
// (xdg-mime).
BOOL HasDefaultMailProgram();
