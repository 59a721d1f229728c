#pragma once
// Numbers as the user reads and types them: the decimal separator follows
// the user's locale through QLocale (French "2,5"), while the C library's
// numeric locale stays "C", so files and CString::Format keep '.'.
//
// The scanners read what scanf's "%f" and "%d" read, with the locale's
// separator, except that they accept no "inf", "nan" or hexadecimal forms
// and no value beyond the type's range: a dialog never receives an infinite
// or wrapped number.
#include "platform/afx/CString.h"

#include <initializer_list>

// The user's decimal separator ('.' when the locale's is not one byte).
char UiDecimalPoint();
// The user's list separator: ';' where the decimal separator is ',', else ','.
char UiListSeparator();

// Formats the values with a printf format whose conversions are all
// floating (%f, %e, %g and their upper-case forms, with flags, width and
// precision; "%%" is a percent sign), one value per conversion, with the
// user's decimal separator. Missing values format as 0.
CString FormatUiNumbers(const char* format, std::initializer_list<double> values);
CString FormatUiNumber(const char* format, double value);

// Skips white space and reads a decimal number; answers the character after
// it, or null when no number starts there (the text is then unchanged).
const char* ScanUiDouble(const char* text, double* value);
// The same for an integer; a value beyond int is refused.
const char* ScanUiInt(const char* text, int* value);
// The same for an unsigned integer (no sign); a value beyond 32 bits is refused.
const char* ScanUiUInt(const char* text, unsigned* value);
// The number a text starts with, read as the C library's atof reads it but
// with the user's decimal separator: leading blanks skipped, the longest
// numeric prefix taken, 0 when there is none (or it lies beyond a double).
double ReadUiNumber(const char* text);
// True when only white space follows.
bool IsUiBlank(const char* text);
