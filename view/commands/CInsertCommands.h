#pragma once
// CInsertCommands: the commands of the Insertion and mail-merge menus that bring new objects onto the page. A
// picture from a file follows the pointer until the click that drops it; a table or a speech bubble is drawn as a
// rectangle; merge fields and record indexes go into the text frame being edited; the colour link waits for the
// object whose colours the selection follows; the picture collections open in the picture-browser companion.
// Commands whose objects this program cannot make yet have no handler, so their items stay greyed.
#include "platform/afx/CString.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CTextRect;
class CTTBlock;

class CInsertCommands : public CViewCommands {
public:
    // The canvas that stands for a merge picture when the program's placeholder file is missing.
    static constexpr int kMergePlaceholderWidth = 400, kMergePlaceholderHeight = 300;
    // The name of a picture filled from field n: its sizes, each held to the three digits the reader takes (a larger
    // picture scaled down, its proportions kept), and the field.
    static CString MergePictureName(int width, int height, int field);
    // A new or rebuilt table's cells in the view's present text attributes,
    // before it is filled and fitted to its texts.
    static void InitNewTableGrid(CTavixView& view, class CTableau& table);
    using CViewCommands::CViewCommands;

    // A picture object from a file, placed by the next click. ext is compared with "WMF" and "EMF" without regard
    // to case; nResolution 0 takes the file's own. A picture larger than a cell of the page grid asks whether to fit
    // it; a file that cannot be read says 300 and starts nothing.
    void InsertPictureFile(const CString& path, const CString& ext, int nResolution);

    afx_msg void OnInsertPicture();
    afx_msg void OnUpdateInsertPicture(CCmdUI* pCmdUI);
    afx_msg void OnClipartCollection();
    afx_msg void OnPhotoCollection();
    afx_msg void OnDrawingCollection();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg void OnInsertOleObject();
    afx_msg void OnInsertTable();
    afx_msg void OnInsertBarcode();
    afx_msg void OnInsertSpeechBubble();
    // The scroll's two commands: rolls at the left and right, or at the top and bottom.
    afx_msg void OnInsertScroll(UINT nID);
    // A barcode or a picture that shows a field of each record: the field is chosen first.
    afx_msg void OnInsertMergeBarcode();
    afx_msg void OnInsertMergePicture();
    afx_msg void OnUpdateInsertFromSource(CCmdUI* pCmdUI);
    // Asks for an audio CD, reads its record from the CDDB server of the settings and places a text frame listing
    // the parts of it the user chooses.
    afx_msg void OnInsertAudioListCddb();
    // A month calendar from the calendar dialog, or a table of the records of a data file, sized to its texts in
    // the present text attributes and placed by the next click.
    afx_msg void OnInsertCalendar();
    afx_msg void OnInsertDatabaseTable();
    // A text frame listing the folders and files checked in the folder dialog, from the level it gives, placed by
    // the next click.
    afx_msg void OnInsertFileList();
    // A table of the tags of the audio files checked in the folder dialog, a row a file and a column a checked
    // value; no file says 61250.
    afx_msg void OnInsertAudioListId3();
    afx_msg void OnInsertMasterZone();
    afx_msg void OnInsertMergeField();
    afx_msg void OnVodeviseManager();
    afx_msg void OnUpdateVodeviseManager(CCmdUI* pCmdUI);
    afx_msg void OnInsertRecordIndex();
    afx_msg void OnInsertSecondRecordIndex();
    afx_msg void OnUpdateInsertField(CCmdUI* pCmdUI);
    afx_msg void OnColorLink();
    // Authoring: the outline of the selected line or figure written for the page's paper picture, each part with
    // its points and position, into "rma/" of the application-data folder.
    afx_msg void OnExportOutline();
    // A tree diagram of the folders and files checked in the folder dialog, placed by the next click; a choice
    // that makes no picture is refused with a message.
    afx_msg void OnInsertTree();
    // The selected tree diagram's commands: a new choice of entries, hide extensions, split.
    static constexpr UINT ID_TREE_MODIFY = 33288, ID_TREE_SPLIT = 33289;
    afx_msg void OnModifyTree();
    afx_msg void OnHideExtensions();
    afx_msg void OnSplitTree();
    afx_msg void OnUpdateTreeCommand(CCmdUI* pCmdUI);

private:
    // The single selection when it is a tree diagram; null otherwise.
    class CArborescenceCpx* SelectedTree() const;
    // A new diagram filled through the folder dialog, its labels built; null when cancelled or refused.
    class CArborescenceCpx* NewTreeFromDialog();
    // The text frame a field goes into: the single selection, edited, of a document with a data source, outside
    // free deformation; null otherwise.
    CTextRect* FieldTarget() const;
    // The single selected object that takes a field, with the same conditions: a text frame only while edited;
    // a barcode, a picture, graphic text or a graphic-text field whatever their state.
    CDraw* MergeFieldTarget() const;
    // The data source's field the user picks, 0 for the first; false when cancelled or without a source.
    bool ChooseMergeField(int& field);
    // Asks whether to convert the metafile into page objects, then starts its placement.
    void InsertMetafile(const CString& path, bool enhanced);
    // The picture browser shows the collection of the letter ("C" clip art, "P" photos, "I" illustrations).
    void ShowPictureCollection(LPCTSTR letter);

    DECLARE_MESSAGE_MAP()
};
