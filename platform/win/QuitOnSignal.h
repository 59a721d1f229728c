#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(),
// so a session logout or `kill` closes the program through its normal exit
// path instead of killing it mid-way. Modal dialogs open at that moment are
// dismissed as by Cancel, so a signal during start-up (the start-up wizard)
// ends the program too.
#include <functional>

class QCoreApplication;

void InstallQuitOnSignal(QCoreApplication& app);
// Runs before the quit a signal asks for, modal dialogs dismissed: the
// program keeps its users' work there, since nobody is left to answer a
// question about it.
void SetBeforeQuitOnSignal(std::function<void()> hook);
// Whether a signal asked the program to end: a quit that came before the
// main event loop started still ends it.
bool QuitRequested();
