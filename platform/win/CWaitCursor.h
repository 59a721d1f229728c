#pragma once
// CWaitCursor: the busy cursor for as long as the guard lives. Guards nest:
// the outermost one sets the application's override cursor and only its end
// takes it away again, whatever way the scope is left (return or exception).

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Number of guards alive (0 when the busy cursor is not ours).
    static int GetDepth();
};
