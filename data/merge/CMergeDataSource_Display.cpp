// The merge source's display texts: field markers, the current record's
// values, field lookup and the field references of page objects.
#include "data/CMergeDataSource.h"

#include "document/CUserServices.h"
#include "platform/db/DbStaging.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/UiNumbers.h"
#include "resources/StringIds.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace {

// Currency as the system converts it: the amount with the user's decimal
// separator, no symbol and no grouping, without trailing zeros.
CString CurrencyText(double value)
{
    CString text = FormatUiNumber("%.4f", value);
    const char point = UiDecimalPoint();
    // Zeros go first, then the point: "12.5000" gives "12.5", and "12.0000" gives "12." and then
    // "12". Without the test, a text that has no point would lose zeros that count, "100" becoming
    // "1".
    if (text.Find(point) >= 0) {
        text.TrimRight('0');
        text.TrimRight(point);
    }
    return text;
}

// The date part of an automation date, in the user's short date format.
CString DateText(double value)
{
    // Infinities, NaN and day numbers beyond three million either way give an empty text, which
    // also keeps the conversion to an integer below within range.
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        return CString();
    // Day 0 is 30 December 1899 and the fraction, the time of day, is cut off: 2.75 gives 1
    // January 1900. Cutting towards zero suits negative dates too, where -1.25 is day -1, 29
    // December 1899.
    const QDate date = QDate(1899, 12, 30).addDays((long long)value);
    QString text = QLocale().toString(date, QLocale::ShortFormat);
    return CString::FromQString(text);
}

// Must list the same kinds as the cases of VariantToString. A kind handled there but missing here
// would show its text once per field and then stay empty.
bool IsSupportedDaoKind(int vt)
{
    switch (vt) {
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_BOOL: return true;
    default: return false;
    }
}

} // namespace

// Display mode 1: each field shows its name, as in "<<City>>". Requery loads values only in mode
// 2, so the markers last until a record is loaded.
void CMergeDataSource::ShowFieldMarkers()
{
    m_nDisplayMode = 1;
    if (m_arrDisplay.GetSize() < kReservedValues)
        return;
    for (int i = 0; i < m_nFields; ++i)
        m_arrDisplay.SetAt(kReservedValues + i, "<<" + m_arrFieldNames[kReservedValues + i] + ">>");
    m_arrDisplay.SetAt(0, "#");
    m_arrDisplay.SetAt(1, "Number of records");
}

// Switches to display mode 2 and runs the stored query again directly, not through Requery, so a
// failed query shows no box here. The display goes back to record 1.
void CMergeDataSource::ShowValues()
{
    m_nDisplayMode = 2;
    if (m_pStaging) {
        CString error;
        if (RunQuery(error))
            CountRecords();
    }
    m_nCurrent = 1;
    LoadCurrentRecord();
}

void CMergeDataSource::LoadCurrentRecord()
{
    if (m_arrDisplay.GetSize() < kReservedValues)
        return;
    std::vector<CDbVariant> values;
    // Records count from 1 and m_rowIds from 0, hence the - 1. If no row can be read, the field
    // texts stay as they are and only the number and the count are rewritten.
    if (m_pStaging && m_nCurrent >= 1 && m_nCurrent <= int(m_rowIds.size()) &&
        m_pStaging->ReadRow(m_strTable, m_rowIds[size_t(m_nCurrent - 1)], m_columns, values)) {
        for (int i = 0; i < m_nFields && i < int(values.size()); ++i)
            m_arrDisplay.SetAt(kReservedValues + i, DisplayText(values[size_t(i)], i));
    }
    CString number;
    number.Format("%d", m_nCurrent);
    m_arrDisplay.SetAt(0, number);
    number.Format("%d", m_nRecords);
    m_arrDisplay.SetAt(1, number);
}

// The same value can read differently by provider: 2.5 is "2.50" through VariantToString with
// provider 0, but "2.5" here, and true is "TRUE" there but a resource text here.
CString CMergeDataSource::DisplayText(const CDbVariant& value, int field)
{
    if (m_nProvider == 0) {
        // The unsupported-kind box is shown once per field, not at every load.
        if (!IsSupportedDaoKind(value.vt)) {
            if (field >= 0 && size_t(field) < m_reported.size()) {
                // An unsupported value gives an empty text either way; returning here only skips
                // the box. A field number outside m_reported is not remembered, so its box comes
                // back each time.
                if (m_reported[size_t(field)])
                    return CString();
                m_reported[size_t(field)] = true;
            }
        }
        return VariantToString(value);
    }
    CString text;
    switch (value.vt) {
    case VT_I2:
    case VT_I4:
    case VT_INT: text.Format("%d", int(value.intVal)); break;
    case VT_R4:
    case VT_R8: text.Format("%g", value.dblVal); break;
    case VT_CY: text = CurrencyText(value.dblVal); break;
    case VT_DATE: text = DateText(value.dblVal); break;
    case VT_BOOL: text.LoadString(value.intVal ? IDS_FIELD_TRUE : IDS_FIELD_FALSE); break;
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT: text.Format("%u", unsigned(value.intVal)); break;
    case VT_BSTR: text = value.strVal; break;
    default: break; // null and other kinds
    }
    return text;
}

// A null gives an empty text silently, while an unsupported kind gives an empty text after a
// message box.
CString CMergeDataSource::VariantToString(const CDbVariant& value)
{
    CString text;
    switch (value.vt) {
    case VT_NULL: break;
    case VT_I2:
    case VT_I4: text.Format("%d", int(value.intVal)); break;
    case VT_R4:
    case VT_R8: text.Format("%.2f", value.dblVal); break;
    case VT_CY: text = CurrencyText(value.dblVal); break;
    case VT_DATE: text = DateText(value.dblVal); break;
    case VT_BSTR: text = value.strVal; break;
    case VT_BOOL: text = value.intVal ? "TRUE" : "FALSE"; break;
    default: {
        CString message;
        message.LoadString(IDS_UNSUPPORTED_FIELD);
        message += UnsupportedKindSuffix(value.vt);
        UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        break;
    }
    }
    return text;
}

// Returns the field's index from 0, not its slot, so callers add kReservedValues. With duplicate
// names the first one wins.
int CMergeDataSource::FindField(const CString& name) const
{
    for (int i = 0; i < m_nFields && kReservedValues + i < m_arrFieldNames.GetSize(); ++i)
        if (m_arrFieldNames[kReservedValues + i] == name)
            return i;
    return -1;
}

// Gives what is displayed now, which is the marker "<<name>>" in mode 1 and the record's value in
// mode 2. An unknown name gives an empty text.
CString CMergeDataSource::GetFieldText(const CString& name) const
{
    const int n = FindField(name);
    return n >= 0 && kReservedValues + n < m_arrDisplay.GetSize() ? m_arrDisplay[kReservedValues + n] : CString();
}

// Goes by the column's declared kind, not by the current value. Dates count as quoted only when
// the provider is not 0.
bool CMergeDataSource::IsQuotedField(int field) const
{
    if (field < 0 || field >= int(m_columns.size()))
        return false;
    const int vt = m_columns[size_t(field)].vt;
    return vt == VT_BSTR || (m_nProvider != 0 && vt == VT_DATE);
}

// Takes either a plain field name or a number between "<<" and ">>", which is a field index from
// 0: "<<2>>" gives the third field. Text around the brackets is ignored, and a malformed reference
// gives an empty text.
CString CMergeDataSource::ResolveReference(const CString& reference) const
{
    const int open = reference.Find("<<");
    if (open < 0)
        return GetFieldText(reference);
    const int close = reference.Find(">>", open + 2);
    const CString digits = close > open ? reference.Mid(open + 2, close - open - 2) : CString();
    // Nine digits at most keep the number within an int. The loop below lets no sign through, so n
    // cannot be negative and only its upper bound needs a test.
    if (digits.IsEmpty() || digits.GetLength() > 9)
        return CString();
    for (int i = 0; i < digits.GetLength(); ++i)
        if (digits[i] < '0' || digits[i] > '9')
            return CString();
    const int n = std::atoi(digits);
    if (n >= m_nFields || kReservedValues + n >= m_arrDisplay.GetSize())
        return CString();
    return m_arrDisplay[kReservedValues + n];
}
