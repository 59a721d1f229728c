#pragma once
// The framework's message boxes over QMessageBox: a text (or a string-table
// id), a button set, an icon and a default button, answered with the id of
// the button pressed. The caption is the application's name.
//
// Tests never open a window: while a CMessageBoxScript lives, every box is
// recorded and answered from the script's queue.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

// Button sets
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
// Icons
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
// Default button
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
// Modality: every box is application-modal here.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Answers
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Labels of the buttons, in the platform's string table.
constexpr UINT AFX_IDS_MB_OK = 62448;
constexpr UINT AFX_IDS_MB_CANCEL = 62449;
constexpr UINT AFX_IDS_MB_ABORT = 62450;
constexpr UINT AFX_IDS_MB_RETRY = 62451;
constexpr UINT AFX_IDS_MB_IGNORE = 62452;
constexpr UINT AFX_IDS_MB_YES = 62453;
constexpr UINT AFX_IDS_MB_NO = 62454;

// Shows the box and returns the id of the button pressed; closing the box
// answers IDCANCEL when the set has a Cancel button, else its default button.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the text of a string-table id (empty when the id is missing).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

// The buttons of a set, in display order (MB_OK when the set is unknown).
std::vector<int> AfxMessageBoxButtons(UINT nType);
// The answer of the default button of a box type.
int AfxMessageBoxDefault(UINT nType);

// Test hook. While an object lives (the newest one when several do), message
// boxes open no window: each one is recorded and answered with the next
// queued answer, or with its default button when the queue is empty. An
// answer may carry an action run before the box returns, standing for what
// the user did while the box was up (inserting a disc before Retry, ...).
class CMessageBoxScript {
public:
    struct Box {
        CString text;
        UINT type = 0;
        int answer = 0;
    };

    explicit CMessageBoxScript(std::initializer_list<int> answers = {});
    ~CMessageBoxScript();
    CMessageBoxScript(const CMessageBoxScript&) = delete;
    CMessageBoxScript& operator=(const CMessageBoxScript&) = delete;

    void Queue(int answer, std::function<void()> action = {});

    // Boxes shown so far, oldest first.
    const std::vector<Box>& Boxes() const { return m_boxes; }
    int Count() const { return int(m_boxes.size()); }
    // Answers queued but not used yet.
    int Pending() const { return int(m_answers.size()); }

    // Used by AfxMessageBox: the active script or null.
    static CMessageBoxScript* Active();
    int Answer(const CString& text, UINT type);

private:
    struct Scripted {
        int answer;
        std::function<void()> action;
    };
    std::deque<Scripted> m_answers;
    std::vector<Box> m_boxes;
    CMessageBoxScript* m_previous = nullptr;
};
