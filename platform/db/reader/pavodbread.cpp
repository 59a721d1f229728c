// The reader program: reads one data file with a library that a damaged
// file may crash, in a process of its own, and writes the answer on its
// standard output (DbReaderProcess.h).
//   pavodbread LOCALE xls-sheets PATH
//   pavodbread LOCALE xls-read PATH SHEET text|values
//   pavodbread LOCALE access-tables PATH
//   pavodbread LOCALE access-read PATH TABLE
#include "platform/db/DbReaderProcess.h"

#include <QLocale>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A reader that runs away on a damaged file ends with the program that
    // started it.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 1;
    if (argc < 4)
        return 2;
    // The program's locale: numbers and dates read as text follow it.
    QLocale::setDefault(QLocale(QString::fromUtf8(argv[1])));
    const CString path = CString::FromQString(QString::fromUtf8(argv[3]));
    CString error;
    std::string answer;
    if (std::strcmp(argv[2], "xls-sheets") == 0 && argc == 4) {
        CStringArray names;
        const bool ok = ListXlsSheetsHere(path, names, error);
        answer = EncodeDbAnswer(ok ? DbAnswer::Ok : DbAnswer::Failed, error, &names, nullptr);
    } else if (std::strcmp(argv[2], "xls-read") == 0 && argc == 6) {
        DbTable table;
        bool notFound = false;
        const bool ok = ReadXlsSheetHere(path, CString::FromQString(QString::fromUtf8(argv[4])),
                                         std::strcmp(argv[5], "text") == 0, table, error, &notFound);
        answer = EncodeDbAnswer(ok ? DbAnswer::Ok : notFound ? DbAnswer::NotFound : DbAnswer::Failed, error, nullptr,
                                &table);
    } else if (std::strcmp(argv[2], "access-tables") == 0 && argc == 4) {
        CStringArray names;
        const bool ok = ListAccessTablesHere(path, names, error);
        answer = EncodeDbAnswer(ok ? DbAnswer::Ok : DbAnswer::Failed, error, &names, nullptr);
    } else if (std::strcmp(argv[2], "access-read") == 0 && argc == 5) {
        DbTable table;
        bool notFound = false;
        const bool ok =
            ReadAccessTableHere(path, CString::FromQString(QString::fromUtf8(argv[4])), table, error, &notFound);
        answer = EncodeDbAnswer(ok ? DbAnswer::Ok : notFound ? DbAnswer::NotFound : DbAnswer::Failed, error, nullptr,
                                &table);
    } else {
        return 2;
    }
    return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
