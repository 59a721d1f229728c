#pragma once
// The merge-field tasks of whole objects: a barcode or a picture made to
// show a field of the document's data source (its internal name becomes
// the field reference), and a graphic-text field pointed at another field.
// The object is the first member of the recorded selection.
#include "pictures/CDIB.h"
#include "platform/afx/CString.h"
#include "undo/CPictureTasks.h"
#include "undo/CTaskTmpGroup.h"

// The internal name that makes an object show field `index`: byte 0xB5,
// an at sign, and the index between "<<" and ">>".
CString FieldReferenceName(int index);
// Whether an internal name is a field reference (its first byte 0xB5).
bool IsFieldReferenceName(const CString& name);

class CInsertFieldTask : public CTaskTmpGroup {
public:
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    const CString& GetOldName() const { return m_strOldName; }

protected:
    CInsertFieldTask(CTavixDoc* pDoc, int fieldIndex);
    // The page's selection made the recorded one again, with its clones,
    // refreshed; returns the object or null.
    CDraw* EnterField(CTavixDoc* pDoc);
    void LeaveField(CTavixDoc* pDoc);
    CDraw* FirstMember();

    int m_nFieldIndex;
    CString m_strOldName;
};

class CInsertFieldBarCodeTask : public CInsertFieldTask {
public:
    CInsertFieldBarCodeTask(CTavixDoc* pDoc, int fieldIndex);
    void Undo(CTavixDoc* pDoc) override;

private:
    CString m_strOldValue; // EAN: the digits without the check digit
};

// Undo gives the picture back with the base rectangle and transformations
// it had, whatever its resolution.
class CInsertFieldBmpTask : public CInsertFieldTask {
public:
    CInsertFieldBmpTask(CTavixDoc* pDoc, int fieldIndex);
    void Undo(CTavixDoc* pDoc) override;

private:
    KeptPicture m_old;
    CPoint m_ptPlace; // in its parent: a loaded field picture keeps its centre there
};

// Exchanges the field index of the selected graphic-text field: Do and
// Undo are the same exchange.
class CModifyFieldTask : public CTaskTmpGroup {
public:
    CModifyFieldTask(CTavixDoc* pDoc, int fieldIndex);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    int m_nFieldIndex;
};
