/*
 * Checks how window objects and window handles are tied together: lookup by handle, attaching,
 * subclassing, and the end of a window's life. Self-deleting objects report through a counter that
 * the test owns, because the object can no longer be asked. For windows with a procedure of their
 * own, ForeignProc logs what it receives, and comparing that log with the counters in
 * SubclassingWnd shows which messages went through both. The foreign class must be registered
 * before a window of it is made, and RegisterForeign also empties the shared log for the next
 * test.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CWnd.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// A window object that deletes itself after WM_NCDESTROY and counts it.
class SelfDeletingWnd : public CWnd {
public:
    // The counter is written by the destructor, so it must outlive the object.
    explicit SelfDeletingWnd(int* deleted) : deleted_(deleted) {}
    ~SelfDeletingWnd() override { ++*deleted_; }

protected:
    void PostNcDestroy() override { delete this; }
    // Destroys its own window (and so deletes itself) inside the handler.
    void OnClosePage() { DestroyWindow(); }

    DECLARE_MESSAGE_MAP()

private:
    int* deleted_;
};

BEGIN_MESSAGE_MAP(SelfDeletingWnd, CWnd)
    ON_COMMAND(100, &SelfDeletingWnd::OnClosePage)
END_MESSAGE_MAP()

// The messages a window of a class outside the framework got.
std::vector<UINT>& ForeignLog() {
    // One log serves all windows of the foreign class, since a plain procedure has no object to
    // keep it in.
    static std::vector<UINT> log;
    return log;
}

LRESULT ForeignProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ForeignLog().push_back(message);
    // A non-zero answer of its own lets a test tell this procedure's result from one changed on
    // the way back.
    if (message == WM_USER + 1) return 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Takes WM_USER + 1 first, then passes it on to the control's own procedure.
class SubclassingWnd : public CWnd {
public:
    int seen = 0;
    int created = 0;

protected:
    LRESULT OnFirst(WPARAM, LPARAM) {
        ++seen;
        // Default() passes the current message to the procedure that was there before. Its 1 plus
        // 10 gives 11, a result that needs both handlers to have run.
        return Default() + 10;
    }
    int OnCreate(LPCREATESTRUCT cs) {
        ++created;
        // Passing the call on is what lets the window class's own procedure see WM_CREATE as well.
        return CWnd::OnCreate(cs);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SubclassingWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, &SubclassingWnd::OnFirst)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class WindowObjectTest : public AfxTest {
protected:
    static void RegisterForeign() {
        // A class name can be registered once per process, so the static initializer runs on the
        // first call and later calls reuse its result.
        static const bool registered = [] {
            WNDCLASS cls;
            cls.lpfnWndProc = ForeignProc;
            cls.lpszClassName = "AfxTestForeign";
            return RegisterClass(&cls) != 0;
        }();
        EXPECT_TRUE(registered);
        ForeignLog().clear();
    }
    static HWND MakeForeign() {
        RegisterForeign();
        const HWND hwnd =
            CreateWindowEx(0, "AfxTestForeign", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        // Creating the window already sends messages to ForeignProc; dropping them leaves a log of
        // what the test itself sends.
        ForeignLog().clear();
        return hwnd;
    }
};

TEST_F(WindowObjectTest, ObjectStaysAttachedUntilNcDestroyThenDeletesItself) {
    int deleted = 0;
    auto* wnd = new SelfDeletingWnd(&deleted);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    // Copied now, because the object is deleted together with its window and must not be read
    // after DestroyWindow.
    const HWND hwnd = wnd->m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), wnd);
    // For an attached window both lookups give the same object; FromHandle makes no temporary one
    // beside it.
    EXPECT_EQ(CWnd::FromHandle(hwnd), wnd);
    DestroyWindow(hwnd);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

// Each thread remembers the objects it looked up; an attach or detach on
// any thread must still show at once on every other.
TEST_F(WindowObjectTest, AttachAndDetachOnAnotherThreadShowAtOnce) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    const HWND hwnd = wnd.m_hWnd;
    // Joins before it returns, so the steps run strictly one after another and seen needs no lock.
    const auto onOtherThread = [](auto step) { std::thread(step).join(); };
    // This first lookup matters: it lets the test thread remember the object, so that the detach
    // on another thread has something outdated to replace.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &wnd);
    CWnd* seen = nullptr;
    onOtherThread([&] { seen = CWnd::FromHandlePermanent(hwnd); });
    EXPECT_EQ(seen, &wnd);
    onOtherThread([&] { wnd.Detach(); });
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    onOtherThread([&] { wnd.Attach(hwnd); });
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &wnd);
    onOtherThread([&] { seen = CWnd::FromHandlePermanent(hwnd); });
    EXPECT_EQ(seen, &wnd);
}

TEST_F(WindowObjectTest, ManyWindowsEachFindTheirOwnObject) {
    std::vector<std::unique_ptr<CWnd>> windows;
    std::vector<HWND> handles;
    for (int i = 0; i < 150; ++i) {
        windows.push_back(std::make_unique<CWnd>());
        ASSERT_TRUE(windows.back()->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
        handles.push_back(windows.back()->m_hWnd);
    }
    // The second round repeats each lookup after all the other windows have been looked up in
    // between.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(CWnd::FromHandlePermanent(handles[i]), windows[i].get());
    }
    // Deleting the object destroys its window and leaves a null pointer in the slot. The loop
    // below therefore expects null for even indexes and the unchanged object for odd ones.
    for (std::size_t i = 0; i < windows.size(); i += 2) windows[i].reset();
    for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(CWnd::FromHandlePermanent(handles[i]), windows[i].get());
}

TEST_F(WindowObjectTest, WindowDestroyedInsideItsOwnCommandHandlerIsSafe) {
    int deleted = 0;
    auto* wnd = new SelfDeletingWnd(&deleted);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    const HWND hwnd = wnd->m_hWnd;
    // The handler destroys the window and so deletes the object while the message is still being
    // processed. The result must still be 1, for a handled command, and wnd must not be used from
    // here on.
    EXPECT_EQ(SendMessage(hwnd, WM_COMMAND, 100, 0), 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(IsWindow(hwnd));
    // The lookup that found it for that message does not outlive it.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(WindowObjectTest, FailedCreationStillEndsInPostNcDestroy) {
    int deleted = 0;
    // No window comes into being, so no WM_NCDESTROY can arrive. The object is deleted all the
    // same, which is why the caller keeps no pointer and must not delete it again.
    EXPECT_FALSE((new SelfDeletingWnd(&deleted))->CreateEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU()));
    EXPECT_EQ(deleted, 1);
}

TEST_F(WindowObjectTest, DeletingAnAttachedObjectDestroysItsWindow) {
    // Declared outside the block so that the handle can still be checked after the object's
    // destructor has run.
    HWND hwnd;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
        hwnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowObjectTest, TemporaryObjectsLiveAsLongAsTheirWindow) {
    const HWND foreign = MakeForeign();
    CWnd* temporary = CWnd::FromHandle(foreign);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    // Clearing the temporary objects must spare this one while its window exists: the next lookup
    // returns the same pointer.
    CWnd::DeleteTempMap();
    EXPECT_EQ(CWnd::FromHandle(foreign), temporary);
    EXPECT_EQ(temporary->m_hWnd, foreign);
    DestroyWindow(foreign);
    // With the window gone the temporary object may go too, so the pointer is not touched after
    // this call.
    CWnd::DeleteTempMap();
    EXPECT_EQ(CWnd::FromHandle(HWND()), nullptr);
}

TEST_F(WindowObjectTest, SubclassedWindowGetsItsMapFirstThenItsOwnProcedure) {
    const HWND foreign = MakeForeign();
    SubclassingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(foreign));
    // An object that already has a window refuses a second one and stays attached to the first.
    EXPECT_FALSE(wnd.SubclassWindow(foreign));
    EXPECT_EQ(SendMessage(foreign, WM_USER + 1, 0, 0), 11);
    EXPECT_EQ(SendMessage(foreign, WM_USER + 2, 0, 0), 0);
    // WM_USER + 1 arrived through Default(), and WM_USER + 2 because the map has no entry for it.
    EXPECT_EQ(ForeignLog(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(wnd.UnsubclassWindow(), foreign);
    // The same message now gives 1 instead of 11 and seen stays at 1, so the map is out of the
    // path.
    EXPECT_EQ(SendMessage(foreign, WM_USER + 1, 0, 0), 1);
    EXPECT_EQ(wnd.seen, 1);
    // After unsubclassing, the object no longer destroys the window, so the test has to.
    DestroyWindow(foreign);
}

TEST_F(WindowObjectTest, CreatingAWindowOfAForeignClassSubclassesItBeforeItsFirstMessage) {
    // MakeForeign would not do here: the window has to be created through the object, and the log
    // must keep the creation messages.
    RegisterForeign();
    SubclassingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxTestForeign", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    // The map saw WM_CREATE and passed it on to the class's procedure.
    EXPECT_EQ(wnd.created, 1);
    EXPECT_NE(std::find(ForeignLog().begin(), ForeignLog().end(), WM_CREATE), ForeignLog().end());
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 11);
    // The window now runs the framework's procedure, although its class was registered with
    // ForeignProc.
    EXPECT_EQ(GetWindowLongPtr(wnd.m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
}

}  // namespace
}  // namespace afxtest
