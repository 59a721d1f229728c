#pragma once
// The picture of a picture object: its display bitmap and the bitmap of its
// combine effect, which reading a combined-pictures composite sets.
struct struct_LEAD_Bitmap;
class CDraw;

class CDIB {
public:
    // selector 0: the display bitmap.
    struct_LEAD_Bitmap* GetBitmap(int selector);
    // Stores a copy of the bitmap in the last combine effect, if any, and
    // rebuilds the display bitmap.
    void SetCombineBitmap(struct_LEAD_Bitmap* pBitmap);
};

// The picture of a picture object; null for any other object.
CDIB* GetObjectDIB(CDraw* pObject);
