#pragma once
// The page styles of "windowstyle.ini" as the pages read them: the
// current style's name, and of a style its default page and stock, its
// hot-key template and index bar, with the colour template all styles
// share. One object serves the whole program (GetPageStyleTemplates).

#include "comm/CSiteSettingsBase.h"
#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWindowStyle : public CSiteSettingsBase {
public:
    // One style as read.
    struct PageStyleInfo {
        CString styleName;
        CString colourTemplate;
        CString hotKeyTemplate;
        CString defaultPage;
        // Zero unless the style holds exactly eight bytes of it.
        StockCode defaultStock;
        WORD indexBar = 0;
    };

    // An empty path: the settings folder's "windowstyle.ini".
    explicit CWindowStyle(LPCTSTR path = "");

    CString GetIniPath() override;

    // "当前风格" of "页面风格", empty when there is none.
    void GetCurrentStyleName(CString& name);
    // TRUE when the style has a default page; an empty name reads nothing.
    BOOL ReadStyle(LPCTSTR name, PageStyleInfo& info);
    // ReadStyle of the current style.
    BOOL GetDefaultPage(PageStyleInfo& info);
    // The current style's "快键模板" := name; FALSE without a current style.
    BOOL SetHotKeyTemplate(const CString& name);

private:
    CString m_path;
};

// The program's one object, made at the first call and kept to the end.
CWindowStyle* GetPageStyleTemplates();
