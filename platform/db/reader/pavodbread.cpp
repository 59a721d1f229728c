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
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int Usage()
{
    std::fputs("usage: pavodbread LOCALE xls-sheets|xls-read|access-tables|access-read PATH [SHEET text|values | TABLE]\n",
               stderr);
    return 2;
}

// The address space mapped now, in bytes (0 when unknown).
rlim_t MappedNow()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
    return 0;
}

// A damaged file may make a library allocate or loop without end: the
// reader may map this much more than it holds at start (a sanitizer's
// reservations are already there) and use this much processor time, then
// it ends and the program reports the file as damaged.
void LimitReader()
{
    const rlim_t megabytes = rlim_t(DbReaderMemoryMegabytes());
    const rlim_t mapped = MappedNow();
    if (mapped > 0) {
        const rlimit memory{mapped + (megabytes << 20), mapped + (megabytes << 20)};
        setrlimit(RLIMIT_AS, &memory);
    }
    const rlim_t seconds = rlim_t(DbReaderSeconds());
    const rlimit processor{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &processor);
}

} // namespace

int main(int argc, char** argv)
{
    // A reader that runs away on a damaged file ends with the program that
    // started it.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 1;
    if (argc < 4)
        return Usage();
    LimitReader();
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
        return Usage();
    }
    return std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
