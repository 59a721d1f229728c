#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(),
// so a session logout or `kill` closes the program through its normal exit
// path instead of killing it mid-way. Modal dialogs and popup menus open at
// that moment are dismissed as by Cancel, so a signal during start-up (the
// start-up wizard) ends the program too. In the main loop the quit waits
// until their loops have returned: the commands that opened them finish
// with their windows alive, and only then do the windows close.
#include <functional>

class QCoreApplication;

void InstallQuitOnSignal(QCoreApplication& app);
// Runs when a signal comes, before any window is dismissed or closed, and
// again just before the quit (for what the dismissed dialogs' commands
// changed): the program keeps its users' work there, since nobody is left
// to answer a question about it.
void SetBeforeQuitOnSignal(std::function<void()> hook);
// Whether a signal asked the program to end: a quit that came before the
// main event loop started still ends it. From then on no message box or
// dialog opens: each answers at once as Cancel (or its closing button)
// would, so that start-up boxes following one another cannot hold the
// program after the one the signal dismissed.
bool QuitRequested();
// A test that raised a signal leaves the next one the state of a fresh start.
void ForgetQuitRequest();
// QCoreApplication::exec() for the main loop, which a signal's quit waits
// for; one that came while the start-up waited in a dialog ends it at once.
int RunMainLoop();
