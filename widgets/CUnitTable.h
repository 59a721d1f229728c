#pragma once
// The user's measuring units: six units with their names, conversion factors
// (hundredths of a millimetre to the unit) and print formats. The application
// object holds one; dialogs show lengths in the current unit.
//
// A length L in document units (1/100000 mm) shows as L / 1000 x factor; a
// number V typed in the unit becomes V / factor x 1000 document units,
// truncated toward zero. Points use the factor 0.028 (not 0.0283465) so that
// dialogs, rulers and stored sizes agree.
#include "widgets/PavoUIO.h"
#include "platform/afx/CArray.h"

class PAVOUIO_EXPORT CUnitTable {
public:
    CUnitTable();

    // Copies of the current unit's entries. An index outside the six units
    // raises CInvalidArgException.
    CString GetCurrentUnitName() const;
    CString GetCurrentPairFormat() const;  // "(%6.1f mm ,%6.1f mm)": the status bar's position
    CString GetCurrentValueFormat() const; // "%6.1f": one value, for the rulers
    double GetCurrentFactor() const;

    // A document length in the current unit, and back (saturated to LONG).
    double ToCurrentUnit(double length) const;
    LONG FromCurrentUnit(double value) const;

    static constexpr int kUnitCount = 6;

    CStringArray m_aPairFormats;
    double m_dFactors[10] = {};
    int m_nCurrentUnit = 1; // 0 mm, 1 cm, 2 1/10 mm, 3 m, 4 po (inches), 5 pt
    CStringArray m_aNames;
    CStringArray m_aValueFormats;
};
