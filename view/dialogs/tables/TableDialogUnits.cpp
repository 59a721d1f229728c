/*
 * Converts lengths between document units and the user's measuring unit, and connects the edit and
 * spin that show them. The factor is fetched at each conversion and is always positive, so
 * ShownToDoc can divide by it.
 */
#include "view/dialogs/tables/TableDialogUnits.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "drawing/DocUnits.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CWnd.h"

#include <climits>
#include <cmath>

namespace table_dialogs {

namespace {

const CUnitTable* CurrentUnits()
{
    CViewServices* app = ViewServices();
    return app ? &app->UnitTable() : nullptr;
}

} // namespace

double UnitFactor()
{
    const CUnitTable* units = CurrentUnits();
    const double factor = units ? units->GetCurrentFactor() : 0.0;
    return factor > 0 ? factor : 0.01; // millimetres without an application
}

CString UnitName()
{
    const CUnitTable* units = CurrentUnits();
    return units ? units->GetCurrentUnitName() : CString("mm");
}

double DocToShown(int length) { return length / 1000.0 * UnitFactor(); }

int ShownToDoc(double shown)
{
    // In millimetres (factor 0.01), 2.5 gives 2.5 x 1000 / 0.01 = 250000.
    const double doc = shown * 1000.0 / UnitFactor();
    // Written as a negation so that NaN, which fails every comparison, is caught too and gives
    // INT_MIN instead of an undefined conversion.
    if (!(doc > double(INT_MIN) && doc < double(INT_MAX)))
        return doc > 0 ? INT_MAX : INT_MIN;
    return RoundToInt(doc);
}

void SetUpLengthEdit(CWnd& dialog, CEditFloat& edit, int editId, CSpinCtrlFloat& spin, int spinId, int length,
                     double min, double max, double step)
{
    edit.SubclassDlgItem(editId, &dialog);
    spin.SubclassDlgItem(spinId, &dialog);
    edit.m_nDecimals = 2;
    spin.SetBuddy(&edit);
    spin.SetRange(min, max);
    spin.SetStep(step);
    edit.SetValue(DocToShown(length));
}

void ReadLengthEdit(CDataExchange* pDX, int editId, double min, double max, int& length)
{
    double shown = 0;
    DDX_Text(pDX, editId, shown);
    DDV_MinMaxDouble(pDX, shown, min, max);
    // Reached only when the checks pass; a refused number throws and length keeps its old value.
    length = ShownToDoc(shown);
}

} // namespace table_dialogs
