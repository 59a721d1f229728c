#pragma once
// Start-up of the companion program: its command line, the data folder and
// the splash window.
#include <QIcon>
#include <QString>
#include <QStringList>

class CProfileStore;

struct PavobaseCommandLine {
    QString path;     // the vodevise to open or to create; empty for none
    int newFields = 0; // with "-n": the number of fields of the new vodevise
    bool create = false;
    bool bad = false; // "-n" without a number from 1 to 100
};

// [PATH [-n|/n N]]: a switch begins with '-' or '/' and is named by its next
// character; after "-n" every argument is read as the number of fields (the
// last counts).
PavobaseCommandLine ParsePavobaseCommandLine(const QStringList& arguments);
const char* PavobaseUsage();

// "DataPath" of the main program's defaults, else the home folder; always
// ending with '/'.
QString ReadDataPath(const CProfileStore& mainProfile);
// The main program's settings file, which holds "DataPath".
QString MainProgramProfilePath();
// The companion's own settings (recent files).
QString PavobaseProfilePath();

// The program's icon (its window's, the About box's), drawn from the
// picture the desktop entry names.
QIcon PavobaseIcon();

// Runs the program; the exit code (255 when the command line or the "-n"
// creation fails).
int RunPavobase(const QStringList& arguments, bool splash = true);
