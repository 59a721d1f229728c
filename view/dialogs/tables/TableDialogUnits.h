#pragma once
// Lengths in the table dialogs: held in document units, shown in the
// application's current measuring unit (document units / 1000 x the unit's
// factor) in a float edit with its spin control.
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/afx/CString.h"

class CDataExchange;
class CWnd;

namespace table_dialogs {

double DocToShown(int length);
// Back into document units, rounded as device values are (halves away from
// zero): 0.3 cm is 300000, not the 299999 a truncation would give.
int ShownToDoc(double shown);
// The current unit's factor (hundredths of a millimetre to the unit) and name.
double UnitFactor();
CString UnitName();

// Subclasses the edit and its spin and shows the length; the spin's range
// and step are in the current unit.
void SetUpLengthEdit(CWnd& dialog, CEditFloat& edit, int editId, CSpinCtrlFloat& spin, int spinId, int length,
                     double min, double max, double step);
// On OK: the edit's number within the range (the framework's messages
// otherwise), in document units.
void ReadLengthEdit(CDataExchange* pDX, int editId, double min, double max, int& length);

} // namespace table_dialogs
