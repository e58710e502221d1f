/*
 * Sends messages to real windows and checks which message map entry takes them and how their
 * parameters are unpacked. MapProbeWnd's handlers write what they receive into its log or return a
 * value computed from it, and MapDerivedWnd adds a second map on top to show overriding and
 * chaining. Create opens a window and empties its log, so a test sees just the messages it sends
 * itself. The last two tests make handlers refuse or throw and check what reaches the caller.
 */
#include <string>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/core/CInvalidArgException.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

const UINT g_msgMapTestData = RegisterWindowMessage("AfxTest Map Data");
// The map reads this variable itself, not a copy of its value, so a change takes effect with the
// next message. 0 means not registered.
UINT g_msgMapTestLate = 0;

// Values are widened to long long, so negative coordinates keep their sign and unsigned ids stay
// positive in the same list.
std::string Join(std::initializer_list<long long> values) {
    std::string text;
    for (long long value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

// Logs each typed handler's cracked parameters.
class MapProbeWnd : public CWnd {
public:
    std::vector<std::string> log;
    bool failCreate = false;
    // Despite its name it also makes OnCreate throw, so it must be set after creation when a live
    // window is wanted.
    bool throwOnUser = false;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // Logged before the throw or the refusal, so a failed creation still shows that the
        // handler ran.
        log.push_back("create " + std::string(cs->lpszName));
        if (throwOnUser) AfxThrowInvalidArgException();
        return failCreate ? -1 : 0;
    }
    void OnSize(UINT type, int cx, int cy) { log.push_back("size " + Join({type, cx, cy})); }
    void OnMove(int x, int y) { log.push_back("move " + Join({x, y})); }
    void OnLButtonDown(UINT flags, CPoint pt) { log.push_back("lbuttondown " + Join({flags, pt.x, pt.y})); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) {
        log.push_back("wheel " + Join({flags, delta, pt.x, pt.y}));
        return TRUE;
    }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) { log.push_back("keydown " + Join({ch, repeat, flags})); }
    void OnActivate(UINT state, CWnd* other, BOOL minimized) {
        // The other window is logged as 1 or 0 for present or null, because a pointer's value
        // would differ between runs.
        log.push_back("activate " + Join({state, other != nullptr, minimized}));
    }
    void OnContextMenu(CWnd* wnd, CPoint pt) {
        // The first number tells whether the handle in wParam was turned back into this very
        // object.
        log.push_back("contextmenu " + Join({wnd == this, pt.x, pt.y}));
    }
    void OnTimer(UINT_PTR id) { log.push_back("timer " + std::to_string(id)); }
    LRESULT OnNcHitTest(CPoint pt) {
        log.push_back("nchittest " + Join({pt.x, pt.y}));
        return HTCAPTION;
    }
    void OnSysCommand(UINT id, LPARAM lParam) { log.push_back("syscommand " + Join({id, lParam})); }
    LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam) {
        if (throwOnUser) AfxThrowInvalidArgException();
        return static_cast<LRESULT>(wParam) + lParam;
    }
    LRESULT OnData(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) * lParam; }
    LRESULT OnLate(WPARAM, LPARAM) { return 77; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MapProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_ACTIVATE()
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
    ON_WM_NCHITTEST()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_USER + 20, &MapProbeWnd::OnUserMessage)
    ON_REGISTERED_MESSAGE(g_msgMapTestData, &MapProbeWnd::OnData)
    ON_REGISTERED_MESSAGE(g_msgMapTestLate, &MapProbeWnd::OnLate)
END_MESSAGE_MAP()

// Overrides one handler of its base map and adds a message of its own.
class MapDerivedWnd : public MapProbeWnd {
protected:
    // Logs first and then calls the base handler itself; the map does not go on to the base entry
    // once this one has taken the message.
    void OnSize(UINT type, int cx, int cy) {
        log.push_back("derived size");
        MapProbeWnd::OnSize(type, cx, cy);
    }
    LRESULT OnOwnMessage(WPARAM, LPARAM) { return 5; }

    DECLARE_MESSAGE_MAP()
};

// The second argument names the map to search next. WM_MOVE has no entry here, so it ends up in
// MapProbeWnd's handler.
BEGIN_MESSAGE_MAP(MapDerivedWnd, MapProbeWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_USER + 21, &MapDerivedWnd::OnOwnMessage)
END_MESSAGE_MAP()

class MessageMapTest : public AfxTest {
protected:
    void Create(MapProbeWnd& wnd) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 200, 100, HWND(), HMENU()));
        // Drops what the creation logged, such as the "create" line.
        wnd.log.clear();
    }
};

// A message to send, the one log line it must leave and the answer it must get.
struct CrackCase {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string logged;
    LRESULT result;
};

TEST_F(MessageMapTest, TypedEntriesCrackTheirParameters) {
    MapProbeWnd wnd;
    Create(wnd);
    const LPARAM self = static_cast<LPARAM>(wnd.m_hWnd.value);
    // Coordinates are signed 16-bit halves: -10 is packed as 0xFFF6 and must come out as -10
    // again, and 0xFFFF twice as -1 -1. Some messages split wParam too: the wheel has the keys in
    // the low word (8) and the delta in the high word (-120). WM_KEYDOWN's lParam gives repeat 1
    // and flags 0x44, logged as 68. The timer id 0x123456789 needs more than 32 bits, so a cut to
    // UINT would show.
    const CrackCase cases[] = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200), "size 2 300 200", 0},
        {WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-10), 20), "move -10 20", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(static_cast<WORD>(-5), 7), "lbuttondown 5 -5 7", 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), MAKELPARAM(100, 50), "wheel 8 -120 100 50", 1},
        {WM_KEYDOWN, VK_F10, MAKELPARAM(1, 0x44), "keydown 121 1 68", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "activate 2 0 1", 0},
        {WM_CONTEXTMENU, static_cast<WPARAM>(self), MAKELPARAM(0xFFFF, 0xFFFF), "contextmenu 1 -1 -1", 0},
        {WM_TIMER, static_cast<WPARAM>(0x123456789ull), 0, "timer 4886718345", 0},
        {WM_NCHITTEST, 0, MAKELPARAM(1, 2), "nchittest 1 2", HTCAPTION},
        {WM_SYSCOMMAND, 0xF120, 5, "syscommand 61728 5", 0},
    };
    for (const CrackCase& c : cases) {
        wnd.log.clear();
        EXPECT_EQ(wnd.SendMessage(c.message, c.wParam, c.lParam), c.result) << c.logged;
        // Comparing the whole log also shows that no second handler ran.
        EXPECT_EQ(wnd.log, std::vector<std::string>{c.logged});
    }
    // OnUserMessage adds its parameters, 7 + 9, and OnData multiplies them, 3 * 4, so the answer
    // tells which one ran.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 20, 7, 9), 16);
    EXPECT_EQ(wnd.SendMessage(g_msgMapTestData, 3, 4), 12);
}

TEST_F(MessageMapTest, RegisteredIdIsReadWhenTheMessageArrives) {
    MapProbeWnd wnd;
    Create(wnd);
    // An entry whose id is not registered yet matches nothing, not WM_NULL.
    EXPECT_EQ(wnd.SendMessage(WM_NULL), 0);
    g_msgMapTestLate = RegisterWindowMessage("AfxTest Map Late");
    // Keeps the number, since the variable is set back to 0 below while the same message is sent
    // once more.
    const UINT late = g_msgMapTestLate;
    EXPECT_EQ(wnd.SendMessage(late), 77);
    g_msgMapTestLate = 0;
    // Read again for every message: an id given up matches nothing again.
    EXPECT_EQ(wnd.SendMessage(late), 0);
}

TEST_F(MessageMapTest, DerivedMapsOverrideAndChainToTheirBase) {
    MapDerivedWnd wnd;
    Create(wnd);
    wnd.SendMessage(WM_SIZE, 0, MAKELPARAM(10, 20));
    wnd.SendMessage(WM_MOVE, 0, MAKELPARAM(1, 2));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived size", "size 0 10 20", "move 1 2"}));
    EXPECT_EQ(wnd.SendMessage(WM_USER + 21), 5);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 20, 1, 1), 2);
    // Messages no map takes get default processing.
    wnd.SetWindowText("默认");
    // The default processing counts bytes: two double-byte characters make 4.
    EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), 4);
}

// Each class keeps its own answer for a message, asked again and again.
TEST_F(MessageMapTest, BaseAndDerivedObjectsKeepTheirOwnHandlers) {
    MapProbeWnd base;
    MapDerivedWnd derived;
    Create(base);
    Create(derived);
    for (int round = 0; round < 3; ++round) {
        base.log.clear();
        derived.log.clear();
        // The two classes take turns with the same message, so a handler remembered for one would
        // show up in the other's log.
        derived.SendMessage(WM_SIZE, 0, MAKELPARAM(1, 2));
        base.SendMessage(WM_SIZE, 0, MAKELPARAM(3, 4));
        EXPECT_EQ(derived.log, (std::vector<std::string>{"derived size", "size 0 1 2"}));
        EXPECT_EQ(base.log, std::vector<std::string>{"size 0 3 4"});
        EXPECT_EQ(derived.SendMessage(WM_USER + 21), 5);
        // The base map has no entry for the derived class's message, so it gets the default answer
        // 0.
        EXPECT_EQ(base.SendMessage(WM_USER + 21), 0);
    }
}

TEST_F(MessageMapTest, CreateAnsweringMinusOneFailsTheCreation) {
    MapProbeWnd wnd;
    wnd.failCreate = true;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    EXPECT_FALSE(wnd.m_hWnd);
    // The log holds nothing but the create line, so no size or move handler ran for the refused
    // window.
    EXPECT_EQ(wnd.log, std::vector<std::string>{"create refused"});
}

TEST_F(MessageMapTest, FrameworkExceptionsFromHandlersAreContained) {
    MapProbeWnd failing;
    // Set before CreateEx, so the exception comes from OnCreate and must turn into a failed
    // creation.
    failing.throwOnUser = true;
    EXPECT_FALSE(failing.CreateEx(0, nullptr, "throws", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    MapProbeWnd wnd;
    Create(wnd);
    wnd.throwOnUser = true;
    // Without the exception the answer would be 1 + 2 = 3; it becomes 0, and the window lives on.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 20, 1, 2), 0);
    EXPECT_TRUE(IsWindow(wnd.m_hWnd));
}

}  // namespace
}  // namespace afxtest
