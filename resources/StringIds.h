#pragma once
// Ids of the string table's texts (resources/strings.txt) used in more than
// one place.
#include "platform/afx/AfxTypes.h"

constexpr UINT IDS_CANNOT_CREATE_OBJECT = 213; // "Impossible de créer l'objet."
constexpr UINT IDS_DEFAULT_PAGE_NAME = 256;    // "Page % -2d"
constexpr UINT IDS_PASTE = 51485;              // "Coller"
constexpr UINT IDS_COPY_FORMAT = 32918;
