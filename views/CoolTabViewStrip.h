#pragma once
// A cool tab as the strip of tabs along the edge of a page view: the view
// owns it, and its linked second strip shares its row.

#include <memory>

#include "baseview/ViewTabStrip.h"

class CWnd;
class CZelCoolTab;

class CoolTabViewStrip : public ViewTabStrip {
public:
    explicit CoolTabViewStrip(CZelCoolTab* strip);
    // Destroys the strip's window and deletes it.
    ~CoolTabViewStrip() override;

    CZelCoolTab* Strip() const { return m_pStrip.get(); }

    CWnd* StripWindow() override;
    int RowHeight() override;
    int TabCount() override;
    CWnd* CompanionWindow() override;

private:
    std::unique_ptr<CZelCoolTab> m_pStrip;
};
