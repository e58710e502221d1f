#pragma once
// The in-memory template of the program's own message box
// (ShowMessageBoxEx): the dialog and up to 20 items, placed in pixels and
// kept in dialog units of the system font.

#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/DialogTemplate.h"

class CMsgBoxTemplate {
public:
    static constexpr std::size_t kMaxItems = 20;
    // Longer item texts are cut.
    static constexpr int kMaxTextBytes = 1023;

    CMsgBoxTemplate(DWORD dwStyle, const CString& caption);

    void SetSize(SIZE pixels);
    // FALSE once the template is full.
    BOOL AddPushButton(int nID, LPCTSTR text, const RECT& pixels, BOOL bDefault);
    BOOL AddCheckBox(int nID, LPCTSTR text, const RECT& pixels);
    BOOL AddStatic(int nID, LPCTSTR text, const RECT& pixels);

    const plat::DialogTemplate& Template() const { return m_template; }

private:
    BOOL AddItem(DWORD dwStyle, int nID, LPCSTR className, LPCTSTR text, const RECT& pixels);

    plat::DialogTemplate m_template;
    SIZE m_baseUnits;
};
