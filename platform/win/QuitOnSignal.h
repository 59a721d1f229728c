#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(),
// so a session logout or `kill` closes the program through its normal exit
// path instead of killing it mid-way. Modal dialogs open at that moment are
// dismissed as by Cancel, so a signal during start-up (the start-up wizard)
// ends the program too.
class QCoreApplication;

void InstallQuitOnSignal(QCoreApplication& app);
// Whether a signal asked the program to end: a quit that came before the
// main event loop started still ends it.
bool QuitRequested();
