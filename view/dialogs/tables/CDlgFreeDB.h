#pragma once
// CDlgFreeDB ("Insérer une liste à partir d'un CD audio", dialog 666): which
// parts of an audio CD's record the track list writes, as the bits of
// CTextRect::InsertCDTrackList.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgFreeDB : public CDialog {
public:
    explicit CDlgFreeDB(CWnd* pParent = nullptr) : CDialog(IDD_FREEDB, pParent) {}

    // Box IDC_ALBUM_TITLE + i sets bit i.
    static constexpr int IDC_ALBUM_TITLE = 2566, IDC_ARTIST = 2567, IDC_TRACK_NUMBERS = 2568,
                         IDC_TRACK_TITLES = 2569, IDC_TRACK_EXTENDED = 2570, IDC_DURATIONS = 2571;
    static constexpr int kChoiceCount = 6;

    int m_nChoices = 0;
    int m_bHasExtendedData = 0; // set before DoModal: some track has a second text

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
