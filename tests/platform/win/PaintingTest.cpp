/*
 * Checks painting, scrolling, the caret and animated showing on a headless screen whose pixels can
 * be read back. A test builds windows, installs painters with PaintWith or PaintBy and calls Pump
 * so that pending WM_PAINT messages run; then it changes something and compares messages, update
 * rectangles and pixels. Painters must be in place before the paint that should use them, and
 * ClearLog comes before the step whose messages count. Popups sit at the screen's origin, so
 * without a border their client and screen coordinates agree. Time moves by Clock::Advance, not by
 * waiting.
 */
#include <thread>

#include "platform/base/CRect.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/ClipApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LineApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/CaretApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowAnimation.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/win/PaintTest.h"

namespace wintest {
namespace {

using PaintingTest = PaintTest;

// SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless, so only the stacking order changes.
void RaiseToTop(HWND hwnd) { SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

TEST_F(PaintingTest, ParentsPaintBeforeChildrenAndLowerSiblingsBeforeHigherOnes) {
    const HWND top = MakePopup({200, 200});
    const HWND lower = MakeChild(top, 1, {10, 10, 110, 110});
    const HWND upper = MakeChild(top, 2, {60, 60, 160, 160});
    RaiseToTop(upper);
    PaintWith(top, kGreen);
    PaintWith(lower, kRed);
    PaintWith(upper, kBlue);
    // Drops what creating and raising the windows logged, so the list below holds just the paints
    // that Pump brings about.
    ClearLog();
    Pump();
    EXPECT_EQ(PaintedWindows(), (std::vector<HWND>{top, lower, upper}));
    EXPECT_EQ(Shown(top, {5, 5}), kGreen);
    EXPECT_EQ(Shown(top, {30, 30}), kRed);
    // The children overlap from 60 to 110 both ways, so this point is blue only if the upper child
    // has the last word there; 150 lies in the upper child alone.
    EXPECT_EQ(Shown(top, {80, 80}), kBlue);
    EXPECT_EQ(Shown(top, {150, 150}), kBlue);
}

TEST_F(PaintingTest, OverlapsAreClippedByStyle) {
    struct Case {
        DWORD lowerStyle;
        DWORD parentStyle;
        // What shows where the children overlap, and inside the lower child,
        // after the parent alone repaints and then the lower child alone.
        COLORREF overlap;
        COLORREF insideLower;
    };
    // In the second row the lower child lacks WS_CLIPSIBLINGS, so its own repaint puts red over
    // the higher sibling at (80, 80). In the first row the same repaint stops at the sibling's
    // edge and blue stays.
    const Case cases[] = {
        {WS_CLIPSIBLINGS, WS_CLIPCHILDREN, kBlue, kRed},
        {0, WS_CLIPCHILDREN, kRed, kRed},
        // The parent paints over both children; the lower one then keeps off the overlap.
        {WS_CLIPSIBLINGS, 0, kGreen, kRed},
    };
    for (const Case& c : cases) {
        const HWND top = MakePopup({200, 200}, WS_POPUP | WS_VISIBLE | c.parentStyle);
        const HWND lower = MakeChild(top, 1, {10, 10, 110, 110}, WS_CHILD | WS_VISIBLE | c.lowerStyle);
        const HWND upper = MakeChild(top, 2, {60, 60, 160, 160});
        RaiseToTop(upper);
        PaintWith(top, kGreen);
        PaintWith(lower, kRed);
        PaintWith(upper, kBlue);
        Pump();
        // RDW_NOCHILDREN keeps the children from repairing what the parent paints over them, and
        // RDW_UPDATENOW paints before the call returns, so no Pump is needed before reading
        // pixels.
        RedrawWindow(top, nullptr, HRGN(), RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
        // This has to be read before the lower child repaints, since that makes the point red in
        // every case and would hide whether the parent had covered it.
        const COLORREF afterParent = Shown(top, {30, 30});
        RedrawWindow(lower, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(afterParent, c.parentStyle ? kRed : kGreen) << c.parentStyle;
        EXPECT_EQ(Shown(top, {80, 80}), c.overlap) << c.lowerStyle;
        EXPECT_EQ(Shown(top, {30, 30}), c.insideLower);
        DestroyWindow(top);
    }
}

// A child reaching over its parent's frame (a maximised MDI child over
// the client edge) is cut at the client area: the frame stays the parent's
// to paint.
TEST_F(PaintingTest, AChildOverItsParentsFrameLeavesTheFrameToTheParent) {
    const HWND top = MakePopup({200, 200});
    const HWND framed = MakeChild(top, 1, {10, 10, 110, 110}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER);
    // The one-pixel border puts the client origin of framed at (11, 11) in top, so a child at (-1,
    // -1) of 100 by 100 covers 10 to 110, exactly the whole of framed including its border.
    const HWND inner = MakeChild(framed, 2, {-1, -1, 99, 99});
    PaintWith(inner, kRed);
    Pump();
    const HDC dc = GetWindowDC(framed);
    const RECT whole{0, 0, 100, 100};
    // The window DC reaches the border as well as the client area, and WS_CLIPCHILDREN keeps the
    // fill off the child. Blue therefore lands only where the child is cut away: (40, 10) is on
    // the top border and (10, 40) on the left one.
    plat::FillSolidRect(dc, &whole, kBlue);
    ReleaseDC(framed, dc);
    EXPECT_EQ(Shown(top, {40, 10}), kBlue);
    EXPECT_EQ(Shown(top, {10, 40}), kBlue);
    EXPECT_EQ(Shown(top, {40, 40}), kRed);
    DestroyWindow(top);
}

TEST_F(PaintingTest, UpdateRegionsGrowShrinkAndFollowMovedChildren) {
    const HWND top = MakePopup({200, 200}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    const HWND child = MakeChild(top, 1, {100, 100, 150, 150});
    PaintWith(top, kGreen);
    PaintWith(child, kRed);
    Pump();

    const RECT first{10, 10, 30, 30};
    const RECT second{20, 40, 60, 50};
    InvalidateRect(top, &first, FALSE);
    InvalidateRect(top, &second, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    // GetUpdateRect gives the box around both rectangles: left and top 10 come from the first,
    // right 60 and bottom 50 from the second. Passing FALSE asks for no erasing, so the later
    // paint still has its erase to do.
    EXPECT_EQ(CRect(update), CRect(10, 10, 60, 50));
    ValidateRect(top, &first);
    ClearLog();
    Pump();
    // WM_PAINT is logged first because BeginPaint sends WM_ERASEBKGND from inside the handler. The
    // erase was asked for by the TRUE given with the second rectangle, which is still waiting
    // after the first is validated.
    EXPECT_EQ(Messages(top, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(CRect(PaintedRects(top).back()), CRect(second));
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));

    // Moving the child uncovers its old place in the parent.
    SetWindowPos(child, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(CRect(update), CRect(100, 100, 150, 150));
    Pump();
    EXPECT_EQ(Shown(top, {120, 120}), kGreen);
    // The child now covers 0 to 50, so the point that was the parent's green shows the child's
    // red.
    EXPECT_EQ(Shown(top, {20, 20}), kRed);

    // Hidden windows keep no update; showing paints the frame, background and client.
    ShowWindow(top, SW_HIDE);
    // Either outcome will do: the call may refuse a hidden window or accept it, so long as no
    // update rectangle is left to report.
    EXPECT_FALSE(InvalidateRect(top, nullptr, TRUE) && GetUpdateRect(top, &update, FALSE));
    ClearLog();
    ShowWindow(top, SW_SHOWNA);
    Pump();
    EXPECT_EQ(Messages(top, {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}),
              (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
}

TEST_F(PaintingTest, RedrawOffStopsAWindowPaintingWithoutUncoveringIt) {
    const HWND top = MakePopup({200, 200}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    const HWND child = MakeChild(top, 1, {100, 100, 150, 150});
    PaintWith(top, kGreen);
    PaintWith(child, kRed);
    Pump();
    // The paint it waited for is dropped with the rest.
    InvalidateRect(child, nullptr, TRUE);
    // Redraw is switched off with an update already pending, and the next call adds another;
    // neither may lead to a paint.
    SendMessage(child, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(child, nullptr, TRUE);
    ClearLog();
    Pump();
    EXPECT_TRUE(Messages(child, {WM_PAINT}).empty());
    // If switching redraw off counted as hiding the child, the parent would be asked to paint the
    // uncovered place and (120, 120) would turn green.
    EXPECT_TRUE(Messages(top, {WM_PAINT}).empty());
    EXPECT_EQ(Shown(top, {120, 120}), kRed);

    SendMessage(child, WM_SETREDRAW, TRUE, 0);
    Pump();
    // Switching redraw back on does not bring back the dropped updates; the window paints again
    // only after a new InvalidateRect.
    EXPECT_TRUE(Messages(child, {WM_PAINT}).empty());
    InvalidateRect(child, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Messages(child, {WM_PAINT}).size(), 1u);
}

TEST_F(PaintingTest, XorLineDrawnThroughGetDcTwiceLeavesNoTrace) {
    const HWND top = MakePopup({100, 100});
    PaintWith(top, kWhite);
    Pump();
    const HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
    auto drawLine = [&] {
        const HDC hdc = GetDC(top);
        // Each call takes its DC anew, so the drawing mode is set each time. White XOR white gives
        // black, and black XOR white gives white again, which is why the second line removes the
        // first.
        SetROP2(hdc, R2_XORPEN);
        const HGDIOBJ old = SelectObject(hdc, pen);
        MoveToEx(hdc, 10, 50, nullptr);
        LineTo(hdc, 90, 50);
        // The pen has to leave the DC before DeleteObject can free it at the end of the test.
        SelectObject(hdc, old);
        EXPECT_EQ(ReleaseDC(top, hdc), 1);
    };
    drawLine();
    EXPECT_EQ(Shown(top, {40, 50}), RGB(0, 0, 0));
    EXPECT_EQ(Shown(top, {40, 51}), kWhite);
    drawLine();
    EXPECT_EQ(Shown(top, {40, 50}), kWhite);
    DeleteObject(pen);
}

TEST_F(PaintingTest, AnotherThreadInvalidatesAndTheOwnerPaints) {
    const HWND top = MakePopup({100, 100});
    PaintWith(top, kWhite);
    Pump();
    const RECT band{0, 0, 50, 20};
    std::thread worker([&] { InvalidateRect(top, &band, FALSE); });
    MSG msg;
    // GetMessage blocks until the worker's InvalidateRect makes a WM_PAINT due on this thread, so
    // the test needs no other signal; joining before it would work too, but would not show the
    // wake-up.
    ASSERT_TRUE(GetMessage(&msg, HWND(), 0, 0));
    worker.join();
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, top);
    DispatchMessage(&msg);
    EXPECT_EQ(CRect(PaintedRects(top).back()), CRect(band));

    DestroyWindow(top);
    // Starts as true so that the check below passes only if the late thread really ran and got
    // FALSE for the destroyed window.
    bool invalidated = true;
    std::thread late([&] { invalidated = InvalidateRect(top, &band, TRUE) != FALSE; });
    late.join();
    EXPECT_FALSE(invalidated);
}

TEST_F(PaintingTest, BadPaintsEndCleanly) {
    const HWND doomed = MakePopup({50, 50});
    PaintBy(doomed, [](HWND hwnd, HDC hdc, const PAINTSTRUCT& paint) {
        // The window goes away in the middle of its own paint, yet the painter still fills through
        // the DC and PaintBy still calls EndPaint on the dead handle. Both have to be harmless.
        DestroyWindow(hwnd);
        plat::FillSolidRect(hdc, &paint.rcPaint, kRed);
    });
    // A window that swallows WM_PAINT, or only validates, is asked once;
    // its frame is painted all the same.
    const HWND mute = MakePopup({50, 50}, WS_POPUP | WS_BORDER | WS_VISIBLE);
    Handle(mute, WM_PAINT, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 0; });
    const HWND validating = MakePopup({50, 50}, WS_POPUP | WS_BORDER | WS_VISIBLE);
    Handle(validating, WM_PAINT, [](HWND hwnd, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ValidateRect(hwnd, nullptr);
        return 0;
    });
    ClearLog();
    Pump();
    EXPECT_FALSE(IsWindow(doomed));
    for (HWND hwnd : {mute, validating}) {
        // Neither handler calls BeginPaint, which would normally have the frame painted, so
        // WM_NCPAINT has to come by another way. A single WM_PAINT each also shows that an
        // unanswered update does not keep Pump going round.
        EXPECT_EQ(Messages(hwnd, {WM_PAINT, WM_NCPAINT}), (std::vector<UINT>{WM_PAINT, WM_NCPAINT}));
        EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    }

    // Windows without pixels (empty or too large) still give working DCs.
    for (SIZE size : {SIZE{0, 0}, SIZE{40000, 40000}}) {
        const HWND hwnd = MakePopup(size);
        Pump();
        const HDC hdc = GetDC(hwnd);
        ASSERT_TRUE(hdc);
        const RECT rect{0, 0, 10, 10};
        plat::FillSolidRect(hdc, &rect, kRed);
        EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
        DestroyWindow(hwnd);
    }
}

TEST_F(PaintingTest, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers) {
    const HWND top = MakePopup({100, 100});
    // Ten bands of ten rows, each its own grey.
    PaintBy(top, [](HWND, HDC hdc, const PAINTSTRUCT&) {
        for (int band = 0; band < 10; ++band) {
            const RECT rect{0, band * 10, 100, band * 10 + 10};
            plat::FillSolidRect(hdc, &rect, RGB(band * 20, band * 20, band * 20));
        }
    });
    const HWND child = MakeChild(top, 1, {10, 40, 30, 60});
    Pump();
    // Null rectangles scroll the whole client area and take the children along. Row 5 receives old
    // row 35, band 3 with grey 60, and row 65 receives row 95, band 9 with grey 180. The bottom 30
    // rows have no source and become the update.
    ScrollWindow(top, 0, -30, nullptr, nullptr);
    EXPECT_EQ(Shown(top, {50, 5}), RGB(60, 60, 60));
    EXPECT_EQ(Shown(top, {50, 65}), RGB(180, 180, 180));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(CRect(update), CRect(0, 70, 100, 100));
    RECT moved;
    GetWindowRect(child, &moved);
    EXPECT_EQ(CRect(moved), CRect(10, 10, 30, 30));

    // A scrolled rectangle leaves the children where they are.
    Pump();
    const RECT part{50, 0, 100, 100};
    // Without SW_SCROLLCHILDREN the child stays put. The uncovered strip comes back through
    // update, ten rows high and limited to the right half that part names.
    ScrollWindowEx(top, 0, 10, &part, &part, HRGN(), &update, SW_INVALIDATE);
    EXPECT_EQ(CRect(update), CRect(50, 0, 100, 10));
    // This pixel came from row 5, which still held band 3 from the first scroll. A full repaint by
    // the Pump in between would have left band 0 there, so the painter was clipped to the
    // uncovered rows.
    EXPECT_EQ(Shown(top, {70, 15}), RGB(60, 60, 60));
    GetWindowRect(child, &moved);
    EXPECT_EQ(CRect(moved), CRect(10, 10, 30, 30));
}

TEST_F(PaintingTest, ScrollWindowMovesPixelsSidewaysAroundAChild) {
    const HWND top = MakePopup({100, 100}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    // Ten stripes of ten columns, each its own grey.
    PaintBy(top, [](HWND, HDC hdc, const PAINTSTRUCT&) {
        for (int stripe = 0; stripe < 10; ++stripe) {
            const RECT rect{stripe * 10, 0, stripe * 10 + 10, 100};
            plat::FillSolidRect(hdc, &rect, RGB(stripe * 20, stripe * 20, stripe * 20));
        }
    });
    // The child splits the rows it crosses into two spans; the right one
    // takes pixels from where the left one goes.
    MakeChild(top, 1, {30, 40, 40, 60});
    Pump();
    const RECT part{0, 0, 100, 100};
    // Moving right by 20, x 45 takes from x 25, stripe 2 with grey 40. In the child's rows the
    // left span is copied onto 20 to 30, which the right span reads, so the right one must be
    // copied first or x 45 would get stripe 0.
    ScrollWindowEx(top, 20, 0, &part, &part, HRGN(), nullptr, 0);
    // Row 10 passes above the child and row 50 crosses it; both must give the same result.
    for (const int y : {10, 50}) {
        EXPECT_EQ(Shown(top, {25, y}), RGB(0, 0, 0)) << y;
        EXPECT_EQ(Shown(top, {45, y}), RGB(40, 40, 40)) << y;
        EXPECT_EQ(Shown(top, {75, y}), RGB(100, 100, 100)) << y;
        EXPECT_EQ(Shown(top, {95, y}), RGB(140, 140, 140)) << y;
    }
    // Moving back, x 5 takes from x 25 and x 75 from x 95. With flags 0 nothing was invalidated,
    // so these are moved pixels and not fresh paint.
    ScrollWindowEx(top, -20, 0, &part, &part, HRGN(), nullptr, 0);
    for (const int y : {10, 50}) {
        EXPECT_EQ(Shown(top, {5, y}), RGB(0, 0, 0)) << y;
        EXPECT_EQ(Shown(top, {75, y}), RGB(140, 140, 140)) << y;
    }
}

TEST_F(PaintingTest, WindowsPaintIntoAGivenDc) {
    const HWND top = MakePopup({60, 40});
    PaintWith(top, kRed);
    Pump();
    const HDC screen = GetDC(HWND());
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 40);
    ReleaseDC(HWND(), screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);

    // WM_PAINT carrying a DC paints into it and leaves the update alone.
    InvalidateRect(top, nullptr, FALSE);
    // Replaces the red painter without painting, so from here blue means the handler ran and red
    // means the old screen contents.
    PaintWith(top, kBlue);
    // The handler from PaintBy ignores its WPARAM, so blue reaches the bitmap only if BeginPaint
    // itself hands out the DC that came with the message.
    SendMessage(top, WM_PAINT, memory.value, 0);
    EXPECT_EQ(GetPixel(memory, 5, 5), kBlue);
    EXPECT_EQ(Shown(top, {5, 5}), kRed);
    EXPECT_TRUE(GetUpdateRect(top, nullptr, FALSE));
    ValidateRect(top, nullptr);

    // PrintWindow copies what the window shows.
    PrintWindow(top, memory, 0);
    EXPECT_EQ(GetPixel(memory, 5, 5), kRed);
    // WM_PRINTCLIENT reaches the window's painting.
    SendMessage(top, WM_PRINTCLIENT, memory.value, PRF_CLIENT);
    EXPECT_EQ(GetPixel(memory, 5, 5), kBlue);

    // The bitmap is taken out of the DC before either is deleted, since a selected bitmap cannot
    // be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// A window not shown yet has no pixels: its DCs draw nothing and make
// none, so shown at another size it paints and presents at that size.
TEST_F(PaintingTest, AWindowNotShownMakesNoPixelsUntilItShows) {
    const HWND top = MakePopup({40, 30}, WS_POPUP);
    const HDC dc = GetDC(top);
    RECT clip{};
    EXPECT_EQ(GetClipBox(dc, &clip), NULLREGION);
    ReleaseDC(top, dc);
    const HDC screen = GetDC(HWND());
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 40);
    ReleaseDC(HWND(), screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    // The window is still hidden, so there is nothing to copy and the call fails; the same call
    // succeeds once it has been shown and painted.
    EXPECT_FALSE(PrintWindow(top, memory, 0));

    SetWindowPos(top, HWND(), 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PaintWith(top, kGreen);
    ShowWindow(top, SW_SHOWNOACTIVATE);
    Pump();
    // The last pixel of 60 by 40 lies outside the first size of 40 by 30, so it is green only if
    // the pixels were made at the new size.
    EXPECT_EQ(Shown(top, {59, 39}), kGreen);
    EXPECT_TRUE(PrintWindow(top, memory, 0));
    EXPECT_EQ(GetPixel(memory, 59, 39), kGreen);

    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(PaintingTest, CaretBlinksOnTheClockAndStaysRightThroughPainting) {
    const HWND top = MakePopup({100, 100});
    PaintWith(top, kWhite);
    Pump();
    ASSERT_TRUE(CreateCaret(top, HBITMAP(), 2, 10));
    SetCaretPos(5, 5);
    // A new caret starts hidden. At (5, 5) with size 2 by 10 it covers x 5 to 6 and y 5 to 14, so
    // (6, 8) tells whether it is drawn.
    EXPECT_EQ(Shown(top, {6, 8}), kWhite);
    ShowCaret(top);
    EXPECT_EQ(Shown(top, {6, 8}), RGB(0, 0, 0));
    // Each blink time that passes flips the caret once: black to white here, and back to black at
    // the next.
    plat::Clock::Advance(GetCaretBlinkTime());
    EXPECT_EQ(Shown(top, {6, 8}), kWhite);
    plat::Clock::Advance(GetCaretBlinkTime());
    EXPECT_EQ(Shown(top, {6, 8}), RGB(0, 0, 0));
    // Painting over it hides it first and shows it again after.
    InvalidateRect(top, nullptr, FALSE);
    Pump();
    EXPECT_EQ(Shown(top, {6, 8}), RGB(0, 0, 0));
    SetCaretPos(50, 50);
    // Moving the caret must restore the pixels at the old place as well as draw at the new one.
    EXPECT_EQ(Shown(top, {6, 8}), kWhite);
    EXPECT_EQ(Shown(top, {51, 53}), RGB(0, 0, 0));
    HideCaret(top);
    EXPECT_EQ(Shown(top, {51, 53}), kWhite);
    ShowCaret(top);
    // The caret is shown again first so that destroying it has something on the screen to remove.
    DestroyCaret();
    EXPECT_EQ(Shown(top, {51, 53}), kWhite);
}

TEST_F(PaintingTest, AnimatedShowIsAPlainShowThatPaints) {
    const HWND dialog = MakePopup({80, 60}, WS_POPUP);
    PaintWith(dialog, kBlue);
    EXPECT_TRUE(AnimateWindow(dialog, 100, AW_CENTER | AW_ACTIVATE));
    // The window is already visible, so a second animated show has nothing to do and reports
    // failure.
    EXPECT_FALSE(AnimateWindow(dialog, 100, AW_CENTER | AW_ACTIVATE));
    EXPECT_EQ(GetActiveWindow(), dialog);
    UpdateWindow(dialog);
    // The clock has not moved, yet the centre is painted: without a StepScope the duration of 100
    // is not played out.
    EXPECT_EQ(Shown(dialog, {40, 30}), kBlue);
    EXPECT_TRUE(AnimateWindow(dialog, 100, AW_HIDE));
    EXPECT_FALSE(IsWindowVisible(dialog));
}

TEST_F(PaintingTest, ACentredShowGrowsFromTheCentreOnTheClockWhenATestStepsIt) {
    // Needs a name so that it lives to the end of the test; a temporary would be gone before the
    // first AnimateWindow.
    const plat::WindowAnimation::StepScope steps;
    const HWND dialog = MakePopup({80, 60}, WS_POPUP);
    PaintWith(dialog, kBlue);
    EXPECT_TRUE(AnimateWindow(dialog, 100, AW_CENTER | AW_ACTIVATE));
    UpdateWindow(dialog);
    // The growth starts as an empty rectangle at the centre of 80 by 60. A missing shape turns
    // into a zero rectangle, which fails the comparison instead of reading an empty optional.
    EXPECT_EQ(CRect(backend_->Shape(dialog).value_or(RECT{})), CRect(40, 30, 40, 30));
    EXPECT_EQ(Shown(dialog, {40, 30}), CLR_INVALID);
    plat::Clock::Advance(50);
    // Half of the 100 has passed, so the shape is half as wide and high, 40 by 30, around (40,
    // 30): 40 - 20 = 20 and 30 - 15 = 15. Points outside it, such as (10, 30), show nothing.
    EXPECT_EQ(CRect(backend_->Shape(dialog).value_or(RECT{})), CRect(20, 15, 60, 45));
    EXPECT_EQ(Shown(dialog, {40, 30}), kBlue);
    EXPECT_EQ(Shown(dialog, {10, 30}), CLR_INVALID);
    plat::Clock::Advance(50);
    // With the full time gone the shape is removed altogether, not left at the window's size.
    EXPECT_FALSE(backend_->Shape(dialog));
    EXPECT_EQ(Shown(dialog, {1, 1}), kBlue);

    // Hiding the window ends its growth; it shows whole when shown again.
    ShowWindow(dialog, SW_HIDE);
    EXPECT_TRUE(AnimateWindow(dialog, 100, AW_CENTER));
    ShowWindow(dialog, SW_HIDE);
    // Time passes while the window is hidden, to show that the abandoned growth neither goes on
    // nor comes back with the plain show.
    plat::Clock::Advance(10);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_FALSE(backend_->Shape(dialog));
}

}  // namespace
}  // namespace wintest
