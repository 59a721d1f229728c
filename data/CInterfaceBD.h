#pragma once
// CInterfaceBD: the questions the program asks the paper catalogue about
// one product. Each answers FALSE when the catalogue does not know the
// product or cannot answer; its errors stay inside.
#include "platform/afx/CString.h"

// A catalogue product as the paper information shows it. Element sizes
// are in document units.
struct CProductChoice {
    CString printType;
    CString motif;
    CString picture;       // the paper picture's file name; "_" first: none
    CString pictureFolder; // its range folder
    long elementWidth = 0;
    long elementHeight = 0;
};

class CInterfaceBD {
public:
    virtual ~CInterfaceBD() = default;

    // The product of a paper reference, in the user-interface language.
    virtual BOOL GetPrintClass(const CString& paper, int language, long& productId) = 0;
    virtual BOOL GetProductChoice(long productId, CProductChoice& choice) = 0;
    // The product's sheet references with their quantities, one at a time.
    virtual BOOL GetFirstReference(long productId, CString& reference, long& quantity) = 0;
    virtual BOOL GetNextReference(CString& reference, long& quantity) = 0;
};
