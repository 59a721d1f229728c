/*
 * Hands a program and its arguments to StartProgram with a ten-second wait and, on request,
 * reports a failed start with the command line.
 */
#include "view/commands/LaunchProgram.h"

#include "platform/win/AfxMessageBox.h"
#include "platform/win/StartProgram.h"
#include "resources/StringIds.h"

namespace {

constexpr DWORD kLaunchWait = 10000;

} // namespace

BOOL LaunchProgram(LPCTSTR program, const std::vector<CString>& arguments, BOOL /*bShow*/, BOOL bReport)
{
    const BOOL started = StartProgram(program, arguments, kLaunchWait);
    if (!started && bReport == 1) {
        // Joined with plain spaces, without quoting: this text is only for the message.
        CString commandLine(program);
        for (const CString& argument : arguments)
            commandLine += " " + argument;
        CString text;
        AfxFormatString1(text, IDP_CANNOT_LAUNCH, commandLine);
        AfxMessageBox(text);
    }
    return started;
}
