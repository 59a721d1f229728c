/*
 * Reads a print run's options out of its user data and passes the job's abort callback to one
 * replaceable process-wide handler, null until one is installed.
 */
#include "document/MergeOptions.h"

#include "platform/win/CPrintInfo.h"

namespace {
PrintAbortHandler g_abortHandler = nullptr;
}

MergeOptions PrintOptionsOf(const CPrintInfo* pInfo)
{
    if (pInfo && pInfo->m_lpUserData)
        return *static_cast<const MergeOptions*>(pInfo->m_lpUserData);
    return MergeOptions::Plain();
}

BOOL PrintAbortProc(CDC* pDC, int code) { return g_abortHandler ? g_abortHandler(pDC, code) : TRUE; }

PrintAbortHandler SetPrintAbortHandler(PrintAbortHandler handler)
{
    PrintAbortHandler previous = g_abortHandler;
    g_abortHandler = handler;
    return previous;
}
