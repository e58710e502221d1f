#pragma once
// The application's wait cursor for the lifetime of the object.

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows it again after something (a dialog) changed the cursor.
    void Restore();
};
