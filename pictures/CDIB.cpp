#include "pictures/CDIB.h"

struct_LEAD_Bitmap* CDIB::GetBitmap(int) { return nullptr; }
void CDIB::SetCombineBitmap(struct_LEAD_Bitmap*) {}
CDIB* GetObjectDIB(CDraw*) { return nullptr; }
