#pragma once
// Readers run in a child process, the reader program (pavodbread): a
// library that may crash or read out of bounds on a damaged file then takes
// down only the child, and the program gets the file's French message. The
// child writes its answer to its standard output in the form below.
#include "platform/db/DbReaders.h"

#include <QStringList>

#include <string>
#include <string_view>

// An answer: the outcome, then the error text, the names or the table.
enum class DbAnswer : unsigned char { Ok = 0, Failed = 1, NotFound = 2 };
std::string EncodeDbAnswer(DbAnswer outcome, const CString& error, const CStringArray* names, const DbTable* table);
// Reads an answer back; false when the bytes are not a whole answer (every
// count is checked against DbLimits and against the bytes left).
bool DecodeDbAnswer(std::string_view bytes, DbAnswer& outcome, CString& error, CStringArray* names,
                    DbTable* table);

// The reader's limits: the time the program waits for it (its processor
// time too) and the memory it may map beyond its start. 120 s and 2048 MB;
// $PAVO_DB_READER_SECONDS (1 to 600) and $PAVO_DB_READER_MEMORY_MB (64 to
// 65536) set others (the fuzz targets give a damaged file seconds, not
// minutes).
int DbReaderSeconds();
int DbReaderMemoryMegabytes();

// The reader program: $PAVO_DB_READER when set, else pavodbread beside the
// running program, in its libexec/pavonel folder or in the build tree's app/.
QString DbReaderProgram();
// Runs the reader program with the arguments (the current locale is passed
// first) and reads its answer into names or table. A child that crashed,
// hung, or answered nothing readable gives damagedMessage.
bool RunDbReader(const QStringList& arguments, const CString& damagedMessage, CString& error,
                 CStringArray* names, DbTable* table, bool* notFound);
