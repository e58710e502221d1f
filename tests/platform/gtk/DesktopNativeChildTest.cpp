/*
 * Checks how a GTK widget hosted in one of our windows is placed, cut, given input and destroyed.
 * The fixture hands the backend a factory for the widget, whose handlers count presses and keys in
 * two atomics; the test thread polls these through WaitFor, while what our windows get goes to the
 * message log. Comparing counters and log tells who received an input. A derived fixture overrides
 * Input() to repeat the set-up with input routed through the window.
 */
#include <atomic>

#include "platform/gtk/detail/NativeWidgets.h"
#include "platform/gtk/detail/TopLevelWindowTable.h"
#include "platform/win/InputApi.h"
#include "platform/win/NativeChildren.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/gtk/SingleWindowTest.h"

#include <gtk/gtk.h>

namespace gtktest {
namespace {

// What the foreign widget got, on the display thread.
std::atomic<int> g_widgetClicks{0};
std::atomic<int> g_widgetKeys{0};

// A widget that paints cyan in its class's drawing, as the web view does:
// GTK calls such drawing without emitting "draw" when nobody listens.
struct CyanArea {
    // Has to stay the first member: GObject casts between CyanArea and its parent type by address.
    GtkDrawingArea parent;
};
struct CyanAreaClass {
    GtkDrawingAreaClass parent;
};
G_DEFINE_TYPE(CyanArea, cyan_area, GTK_TYPE_DRAWING_AREA)

gboolean PaintCyan(GtkWidget*, cairo_t* cr) {
    // The same colour as kCyan. The screen checks compare pixels exactly, so the two change
    // together.
    cairo_set_source_rgb(cr, 0, 200 / 255.0, 200 / 255.0);
    cairo_paint(cr);
    return TRUE;
}

// Fills the class's draw slot instead of connecting a handler, so the widget has no "draw"
// listener.
void cyan_area_class_init(CyanAreaClass* cls) { GTK_WIDGET_CLASS(cls)->draw = PaintCyan; }
void cyan_area_init(CyanArea*) {}

GtkWidget* MakeForeignWidget() {
    auto* widget = static_cast<GtkWidget*>(g_object_new(cyan_area_get_type(), nullptr));
    // Without this the widget could not hold GTK's focus, and key presses would not be delivered
    // to it.
    gtk_widget_set_can_focus(widget, TRUE);
    // A drawing area does not ask for button presses by itself.
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
    // Counts a press of any button, which the routed test relies on for the right one. TRUE ends
    // the event here, so GTK does not offer it to the parent widgets.
    g_signal_connect(widget, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                         ++g_widgetClicks;
                         return TRUE;
                     }),
                     nullptr);
    g_signal_connect(widget, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                         ++g_widgetKeys;
                         return TRUE;
                     }),
                     nullptr);
    return widget;
}

constexpr COLORREF kCyan = RGB(0, 200, 200);

// And a host at (260,120)-(380,200) for a foreign widget.
class NativeChildTest : public SingleWindowTest {
protected:
    void SetUp() override {
        SingleWindowTest::SetUp();
        // The counters outlive a test, so they go back to zero before the new widget exists.
        g_widgetClicks = 0;
        g_widgetKeys = 0;
        host_ = MakeWindow(top_, {160, 20, 280, 100}, kGreen);
        // Input() is virtual and asked here, after construction, so a derived fixture's override
        // takes effect.
        backend_->HostWidget(host_, &MakeForeignWidget, Input());
        plat::NativeChildren::Attach(host_);
        ASSERT_TRUE(WaitForScreen({{{180, 160}, kRed}, {{320, 160}, kCyan}}));
    }

    virtual plat::GtkBackend::WidgetInput Input() const { return plat::GtkBackend::WidgetInput::Direct; }

    HWND host_;
};

TEST_F(NativeChildTest, TheWidgetFollowsItsWindow) {
    // On the screen this is (260,220)-(380,300): the new middle (320,260) turns cyan, and the old
    // middle (320,160) shows grey again.
    MoveWindow(host_, 160, 120, 120, 80, TRUE);
    EXPECT_TRUE(WaitForScreen({{{320, 260}, kCyan}, {{320, 160}, kGrey}}));
    ShowWindow(host_, SW_HIDE);
    EXPECT_TRUE(WaitForScreen({{{320, 260}, kGrey}}));
    ShowWindow(host_, SW_SHOW);
    // Only the parent is hidden and shown here: the widget has to come back without a call on its
    // own window.
    ShowWindow(top_, SW_HIDE);
    ShowWindow(top_, SW_SHOW);
    EXPECT_TRUE(WaitForScreen({{{320, 260}, kCyan}, {{180, 160}, kRed}}));
}

// As a cascaded page in front of a web view's page: the window over part
// of the host shows there, the rest of the widget still shows.
TEST_F(NativeChildTest, AWindowOverPartOfItsHostCutsTheWidget) {
    SetWindowLongPtr(host_, GWL_STYLE, GetWindowLongPtr(host_, GWL_STYLE) | WS_CLIPSIBLINGS);
    // On the screen (320,140)-(400,240), over the host's lower right part: (360,180) lies under
    // it, (300,180) to its left and (360,130) above it.
    const HWND over = MakeWindow(top_, {220, 40, 300, 140}, kBlue);
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(WaitForScreen({{{360, 180}, kBlue}, {{300, 180}, kCyan}, {{360, 130}, kCyan}}));
    SetWindowPos(over, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(WaitForScreen({{{360, 180}, kCyan}}));
}

TEST_F(NativeChildTest, TheWidgetTakesItsInputUntilOurPixelsAreClicked) {
    Xdo("mousemove 320 160 click 1");
    EXPECT_TRUE(WaitFor([] { return g_widgetClicks == 1; }));
    EXPECT_TRUE(Log(host_, WM_LBUTTONDOWN).empty());

    SetFocus(host_);
    Xdo("key x");
    EXPECT_TRUE(WaitFor([] { return g_widgetKeys == 1; }));
    EXPECT_TRUE(Log(host_, WM_KEYDOWN).empty());

    Xdo("mousemove 180 160 click 1");
    ASSERT_TRUE(WaitFor([&] { return Log(child_, WM_LBUTTONUP).size() == 1; }));
    SetFocus(child_);
    Xdo("key x");
    EXPECT_TRUE(WaitFor([&] { return Log(child_, WM_KEYUP).size() == 1; }));
    // The second key went to child_ alone, so the count from the first one stands.
    EXPECT_EQ(g_widgetKeys, 1);
}

// A widget someone else holds outlives its host: its destruction later
// must not reach the host's entries.
TEST_F(NativeChildTest, AWidgetOutlivingItsHostIsDestroyedSafely) {
    std::atomic<bool> done{false};
    const HWND other = MakeWindow(top_, {20, 120, 60, 160}, kBlue);
    backend_->HostWidget(other, [&done, child = host_] {
        GtkWidget* kept = gtk_drawing_area_new();
        // The new widget's reference is floating. This extra one belongs to the test and keeps the
        // widget alive after its host is gone.
        g_object_ref(kept);
        {
            plat::detail::TopLevelWindowTable windows;
            // Declared after windows, so destroyed before it when the block ends.
            plat::detail::NativeWidgets natives(windows);
            natives.Host(child, kept, true);
        }
        gtk_widget_destroy(kept);
        g_object_unref(kept);
        done = true;
        return MakeForeignWidget();
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
}

// The same widget taking its input through its window.
class RoutedNativeChildTest : public NativeChildTest {
protected:
    plat::GtkBackend::WidgetInput Input() const override { return plat::GtkBackend::WidgetInput::ThroughWindow; }
};

TEST_F(RoutedNativeChildTest, KeysAndTheRightButtonReachTheWidgetOnlyWhenItsWindowPassesThem) {
    Xdo("mousemove 320 160 click 1");
    // A left click goes both ways: the widget counts it and the window logs it.
    EXPECT_TRUE(WaitFor([&] { return g_widgetClicks == 1 && Log(host_, WM_LBUTTONUP).size() == 1; }));

    SetFocus(host_);
    Xdo("key x");
    EXPECT_TRUE(WaitFor([&] { return Log(host_, WM_KEYUP).size() == 1; }));
    EXPECT_EQ(g_widgetKeys, 0);
    // The typed key stopped at the window; this call hands one on to the widget.
    backend_->PassKeyToWidget(host_, 'X', true, 0, U'x');
    EXPECT_TRUE(WaitFor([] { return g_widgetKeys == 1; }));

    // The pointer still rests at (320,160), over the widget, from the first click.
    Xdo("click 3");
    EXPECT_TRUE(WaitFor([&] { return Log(host_, WM_RBUTTONUP).size() == 1; }));
    EXPECT_EQ(g_widgetClicks, 1);
    backend_->PassButtonToWidget(host_, WM_RBUTTONDOWN, {20, 20}, 0);
    EXPECT_TRUE(WaitFor([] { return g_widgetClicks == 2; }));
}

}  // namespace
}  // namespace gtktest
