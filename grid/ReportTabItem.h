#pragma once
// One entry of a report tab container: a tab page, a right-hand button of
// its strip or an entry of a button's menu. It holds the page the tab
// opens, the column set its grid shows and the grid made for it; a
// button's menu entries are its children, which it owns.

#include <memory>
#include <vector>

#include "formula/ViewParamBlock.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CTableBaseWnd;
class CWnd;

class ReportTabItem {
public:
    // Marks a right-hand button of the strip, not a tab page.
    static constexpr DWORD kButton = 0x10000000;
    // Names and column texts hold 31 bytes.
    static constexpr int kTextLength = 32;

    ReportTabItem() = default;
    ReportTabItem(const ReportTabItem&) = delete;
    ReportTabItem& operator=(const ReportTabItem&) = delete;
    // The children go first, last to first.
    ~ReportTabItem();

    bool IsButton() const { return (flags & kButton) != 0; }
    CString GetName() const;
    // Cut to whole characters within 31 bytes.
    void SetName(const CString& text);
    CString GetColumns() const;
    void SetColumns(const CString& text);
    // The page kind of its page flags (bits 0x0F00).
    DWORD PageKind() const { return params.secondWord & 0x0F00; }
    WORD MarketType() const { return params.stockCode.marketType; }

    DWORD flags = 0;
    char name[kTextLength] = {};
    ViewParamBlock params;
    char columns[kTextLength] = {};
    CTableBaseWnd* owner = nullptr;
    CWnd* grid = nullptr;
    std::vector<std::unique_ptr<ReportTabItem>> children;
};
