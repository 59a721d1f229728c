#pragma once
// CArborescenceDraw: the list of branch records gathered by the folder
// dialog, held beside its page-object base by the tree diagram
// (CArborescenceCpx), the file list (CArborescenceTxt) and the audio list
// collector (CTableMP3), each of which makes its own content from it.
#include "platform/afx/CString.h"

#include <vector>

class CArchive;
class CDraw;

// One entry: a drive, folder or file of a tree, or one value of an audio
// list (whose numbers and kind stay -1).
struct SBranche {
    int m_nNumber = -1; // own number, from 1: its position + 1
    int m_nParent = -1; // the parent's number, 0 for the root
    int m_nKind = -1;   // 3 a file; another value a drive or folder
    CString m_strName;
    // DWORD number, parent and kind, then the name.
    void Serialize(CArchive& ar);
};

class CArborescenceDraw {
public:
    // Which object holds the list, as the folder dialog works for it.
    enum Mode { kTreeDiagram = 0, kFileList = 1, kAudioList = 2 };

    CArborescenceDraw() = default;
    virtual ~CArborescenceDraw() = default;

    // The mix-in of a page object, or null for objects without one.
    static CArborescenceDraw* Of(CDraw* pObject);

    virtual int GetMode() const { return m_nMode; }
    // The other list takes the flags and copies of these records, then
    // makes its content again.
    virtual void CopyTo(CArborescenceDraw& other) const;
    // The records, which the folder dialog fills.
    const std::vector<SBranche>& GetBranches() const { return m_branches; }
    // The owner's content made again from the records.
    virtual void Rebuild() = 0;
    int GetCount() const { return int(m_branches.size()); }
    BOOL HidesExtensions() const { return m_bHideExtensions; }
    void SetHideExtensions(BOOL bHide) { m_bHideExtensions = bHide ? TRUE : FALSE; }
    // Flips the flag and shows the names accordingly.
    virtual void ToggleHideExtensions() = 0;
    void ClearBranches() { m_branches.clear(); }
    int GetColumnCount() const { return m_nColumns; }
    const SBranche& GetBranch(int index) const { return m_branches.at(size_t(index)); }
    // Appends a record (the audio collector appends its values itself).
    virtual void AddBranch(const SBranche& branch) { m_branches.push_back(branch); }
    void SetBranches(const std::vector<SBranche>& branches) { m_branches = branches; }
    // What the entries show, in list order.
    virtual void GetNames(std::vector<CString>& names);
    // 0 for a record without a parent, else its parent's depth + 1; a
    // parent number that names no earlier record counts as none.
    int GetDepth(int index) const;
    // The greatest depth over the records; 0 without any.
    int GetMaxDepth() const;

    // The name without the extension of its file name: a full stop inside
    // a folder of a path, or leading the name, starts none.
    static CString WithoutExtension(const CString& name);

protected:
    int m_nColumns = 1;
    int m_nMode = 23;

private:
    std::vector<SBranche> m_branches;
    BOOL m_bHideExtensions = FALSE;
};
