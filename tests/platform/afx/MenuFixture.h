#pragma once
// The fixture of menu tests: a visible recording window owns the menus
// (and so gets the keys), and a script drives a menu loop from inside:
// each time the loop has nothing to do it tells the owner WM_ENTERIDLE,
// and the next step of the script runs (queueing input, checking what is
// open). A frame that owns menus runs the script from its OnEnterIdle
// (ScriptedFrame). When the steps run out the menus are closed, so no
// test waits for ever.

#include <functional>
#include <string_view>

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/PopupMenuApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {

// The window that shows the menu, or null while it is closed.
HWND PopupOf(HMENU menu);

class MenuTest : public AfxTest {
public:
    // Runs the next step of the script (or closes the menus).
    static void RunNextStep();

protected:
    void SetUp() override;

    static void Then(std::function<void()> step);
    // The steps queued so far have all run and none was missing.
    static bool ScriptDone();

    // The screen rectangle of an item of an open popup, and its centre.
    static RECT ItemRect(HMENU menu, int item);
    static POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

    // Input for the menu loop (queued, not pumped).
    void MoveTo(HMENU menu, int item) { backend_->MouseMove(Centre(ItemRect(menu, item))); }
    void ClickOn(HMENU menu, int item, int button = VK_LBUTTON) { backend_->Click(Centre(ItemRect(menu, item)), button); }
    void Key(int vk) { backend_->PressKey(vk); }
    void Char(char ch) { backend_->TypeText(std::string_view(&ch, 1)); }

    UINT Track(HMENU menu, UINT flags = TPM_RETURNCMD, POINT at = {200, 200}) {
        return static_cast<UINT>(TrackPopupMenu(menu, flags, at.x, at.y, 0, owner_, nullptr));
    }

    HWND owner_;
};

// A frame that runs the menu script when its menus are idle.
class ScriptedFrame : public CFrameWnd {
protected:
    void OnEnterIdle(UINT nWhy, CWnd* pWho);

    DECLARE_MESSAGE_MAP()
};

}  // namespace afxtest
