#pragma once
// The head of document, template and saved-object files: the two header
// strings, the format generation they give, and the preview picture that
// follows them in the newest format.
//
// Format generations: 0 the first versions, 1 versions 1.x-2.0, 2 version
// 3.0, 3 versions 3.1-3.5, 4 versions 4.0-5.1 (preview picture, merge
// selection). Every reader of the file consults the generation of the
// header read last.
#include "document/DocumentHeader.h"
#include "platform/afx/CString.h"

struct struct_LEAD_Bitmap;

// What this program writes in the header.
constexpr const char* kFileProductName = "Pavonel Brisko Direvizare";
constexpr const char* kFileProductVersion = "Version 5.11";
// The header of the 3.x save choice.
constexpr const char* kFile3xProductName = "Pavonel Print Software 150";
constexpr const char* kFile3xProductVersion = "Version 3.1";

// Results of ParseFileVersion.
enum : int {
    kVersionUnknown = 0,
    kVersionKnown = 1,
    kVersionNewer = 2,
};

// Sets the format generation from the header's version string when it is
// known (the identifier is not consulted).
int ParseFileVersion(const CString& identifier, const CString& version);
// The same without touching the current generation: the header's
// generation, when known, goes into generation.
int ReadFileVersion(const CString& version, int& generation);

// The generation of the header read last (4 until one is read).
int GetFormatGeneration();
void SetFormatGeneration(int generation);

// Loads the preview picture of a document or template file into the
// bitmap; 1 when the picture was handed to the imaging kit, else 0 (no
// file, an older format, no preview, damaged data).
// Safe on any thread.
int LoadDocumentPreview(const CString& path, struct_LEAD_Bitmap* pBitmap);
