#pragma once
// The header strings at the start of document, template and saved-object
// files, read without the rest of the program: the thumbnailer shares them.
#include "platform/afx/CString.h"

#include <QByteArray>
#include <climits>

class CArchive;

// A header string: its length (a BYTE, 0xFF then a WORD, 0xFFFF then a
// DWORD; the WORD 0xFFFE marks a wide string whose length is read again)
// and that many bytes, cut at the first zero. Too few bytes, or a length
// above maxLength, raise the archive's end-of-file error.
CString ReadHeaderString(CArchive& ar, DWORD maxLength = UINT_MAX);

// Reads n bytes into out in steps, so that a length read from the file never
// sizes an allocation beyond the bytes really there; fewer raise end-of-file.
void ReadArchiveBytes(CArchive& ar, QByteArray& out, DWORD n);

// The version string "Version M.m…" as the number Mm (5.11 gives 51): the
// major part from the ninth character up to the first point, then the one
// digit after it; -1 when that text is not made of digits.
int HeaderVersionNumber(const CString& version);
