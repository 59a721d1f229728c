#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(),
// so a session logout or `kill` closes the program through its normal exit
// path instead of killing it mid-way.
class QCoreApplication;

void InstallQuitOnSignal(QCoreApplication& app);
