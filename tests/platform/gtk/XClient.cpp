/*
 * Talks to the X server over a connection of its own, so tests see what the server holds and not
 * what the program believes. Queries ask the server directly, while requests that change something
 * mostly end in XSync, so the server has processed them on return. The clipboard and the tray work
 * by events: OwnClipboard and BecomeTray only claim a selection, and the requests that follow stay
 * queued until the test calls Serve. The hidden window_ is both the requestor for ClipboardAs and
 * the owner for OwnClipboard.
 */
#include "tests/platform/gtk/XClient.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace gtktest {
namespace {

constexpr auto kAnswerWait = std::chrono::seconds(10);

}  // namespace

// Without a display the client stays empty; the fixture then skips.
XClient::XClient() : display_(XOpenDisplay(nullptr)) {
    // This window is never mapped. It exists because selections are owned by and delivered to a
    // window.
    if (display_) window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
}

XClient::~XClient() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    // Closing the connection also removes the windows this client still has, such as the tray.
    XCloseDisplay(display_);
}

// False creates an atom that does not exist yet, so a name can be used before any other client has
// mentioned it.
unsigned long XClient::Intern(const char* name) const { return XInternAtom(display_, name, False); }

COLORREF XClient::PixelAt(POINT pt) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), pt.x, pt.y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // The pixel is read as 0xRRGGBB, while a COLORREF has red in its lowest byte: pixel 0xFF8000
    // gives RGB(255, 128, 0), which is 0x0080FF.
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

POINT XClient::Pointer() const {
    Window root, child;
    int x = 0, y = 0, winX, winY;
    unsigned mask;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &winX, &winY, &mask);
    return {x, y};
}

PointerPicture XClient::CursorPicture() const {
    PointerPicture shape;
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    if (!image) return shape;
    shape.width = image->width;
    shape.height = image->height;
    shape.hotSpot = {image->xhot, image->yhot};
    // Guards the index into the row by row pixel array; a hot spot outside the picture leaves
    // hotPixel at 0.
    if (image->xhot < image->width && image->yhot < image->height) {
        shape.hotPixel = image->pixels[image->yhot * image->width + image->xhot];
    }
    XFree(image);
    return shape;
}

bool XClient::PointerGrabbed() const {
    const Window root = DefaultRootWindow(display_);
    // There is no request that asks for a grab, so this tries one. AlreadyGrabbed means another
    // client has it; a grab that succeeds is given back at once, so the probe does not hold the
    // pointer.
    const int result = XGrabPointer(display_, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess) XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
    return result == AlreadyGrabbed;
}

unsigned long XClient::TopLevelAt(POINT pt) const {
    Window child = 0;
    int x, y;
    // Translating from the root to the root leaves the point as it is; the call is made for child,
    // the root's child that contains the point, or 0 when there is none. Under a window manager
    // that child can be the frame.
    XTranslateCoordinates(display_, DefaultRootWindow(display_), DefaultRootWindow(display_), pt.x, pt.y, &x, &y,
                          &child);
    return child;
}

unsigned long XClient::FocusedTopLevel() const {
    Window focus = 0;
    int revert;
    XGetInputFocus(display_, &focus, &revert);
    // The focus may lie in a child of the top-level window.
    for (Window window = focus; window > PointerRoot;) {
        Window root, parent, *children = nullptr;
        unsigned count;
        if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root) return window;
        window = parent;
    }
    return 0;
}

std::string XClient::Title(unsigned long window) const { return Property(window, Intern("_NET_WM_NAME"), false); }

void XClient::Unmap(unsigned long window) const {
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

unsigned long XClient::MakeWindow(const std::string& title, unsigned long processId) {
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 600, 500, 120, 80, 0, 0, 0xFFFFFF);
    XStoreName(display_, window, title.c_str());
    const long pid = static_cast<long>(processId);
    // Xlib takes format 32 data as an array of C longs, even where a long has 64 bits, so pid must
    // be a long and not a 32-bit integer.
    XChangeProperty(display_, window, Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
}

bool XClient::ColormapInUse(unsigned long window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_installed;
}

void XClient::DestroyWindow(unsigned long window) const {
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void XClient::GrabHotKey(UINT modifiers, const char* keyName) const {
    unsigned state = 0;
    if (modifiers & 0x1) state |= Mod1Mask;
    if (modifiers & 0x2) state |= ControlMask;
    if (modifiers & 0x4) state |= ShiftMask;
    // The key fires only with exactly these modifiers: 0x3 becomes Mod1Mask with ControlMask, and
    // the same key with Shift held as well does not match.
    XGrabKey(display_, XKeysymToKeycode(display_, XStringToKeysym(keyName)), state, DefaultRootWindow(display_), False,
             GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
}

void XClient::Close(unsigned long window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window, which may
    // then close it or refuse.
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

unsigned long XClient::WindowNamed(const std::string& title) const {
    return FindNamed(DefaultRootWindow(display_), title);
}

unsigned long XClient::FindNamed(unsigned long window, const std::string& title) const {
    // Searches depth first and skips the root itself. A frame without the title does not stop the
    // search, which goes on into its children. An empty title would match the first window that
    // has no name.
    if (window != DefaultRootWindow(display_) && Title(window) == title) return window;
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(children[i], title);
    if (children) XFree(children);
    return found;
}

void XClient::Maximize(unsigned long window, bool maximized) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern("_NET_WM_STATE");
    event.xclient.format = 32;
    // 1 adds the state and 0 removes it; both directions travel in one message, so the window
    // changes in one step. The message goes to the root, where the window manager listens with the
    // masks given below.
    event.xclient.data.l[0] = maximized ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = 1;
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
}

bool XClient::Managed(unsigned long window) const { return !Property(window, Intern("WM_STATE"), false).empty(); }

// The server holds still while we walk its windows, so none goes away
// between being listed and being read.
bool XClient::ShowsWindowOf(unsigned long processId) const {
    XGrabServer(display_);
    const bool shown = ShowsWindowBelow(DefaultRootWindow(display_), processId);
    XUngrabServer(display_);
    // The ungrab waits in the output buffer until it is flushed, and other clients stay frozen
    // until the server gets it.
    XFlush(display_);
    return shown;
}

bool XClient::ShowsWindowBelow(unsigned long window, unsigned long processId) const {
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        // A window that is not viewable has no viewable descendants, so its whole branch can be
        // skipped.
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        // Property keeps the 32 bits of the CARDINAL.
        const std::string pid = Property(children[i], Intern("_NET_WM_PID"), false);
        // A window without the property leaves owner at 0, so processId must not be 0.
        std::uint32_t owner = 0;
        if (pid.size() == sizeof(owner)) std::memcpy(&owner, pid.data(), sizeof(owner));
        shown = owner == processId || ShowsWindowBelow(children[i], processId);
    }
    if (children) XFree(children);
    return shown;
}

std::string XClient::Property(unsigned long window, unsigned long property, bool remove) const {
    ::Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, window, property, 0, 1 << 24, remove ? True : False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    // A missing property gives an empty string, which Managed relies on. Format 32 items arrive as
    // longs but count as four bytes here, so a single CARDINAL yields 4 bytes, its low half on a
    // little-endian machine.
    std::string bytes(reinterpret_cast<char*>(data), data ? count * (format / 8) : 0);
    if (data) XFree(data);
    return bytes;
}

std::optional<std::string> XClient::ClipboardAs(const char* type) const {
    const auto property = Intern("JS_TEST_CLIPBOARD");
    XConvertSelection(display_, Intern("CLIPBOARD"), Intern(type), property, window_, CurrentTime);
    XFlush(display_);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    XEvent event;
    // Takes only SelectionNotify and leaves other events queued. Requests to this client are not
    // served meanwhile, so asking for a clipboard it owns itself runs into the deadline.
    while (!XCheckTypedWindowEvent(display_, window_, SelectionNotify, &event)) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // None is the refusal: the clipboard has no owner, or the owner cannot give this type.
    if (event.xselection.property == None) return std::nullopt;
    // Reading removes the property, so the next answer does not meet old bytes.
    return Property(window_, property, true);
}

void XClient::OwnClipboard(std::string utf8) { OwnClipboard({{"UTF8_STRING", std::move(utf8)}}); }

void XClient::OwnClipboard(std::vector<std::pair<std::string, std::string>> bytesByType) {
    owned_ = std::move(bytesByType);
    XSetSelectionOwner(display_, Intern("CLIPBOARD"), window_, CurrentTime);
    XFlush(display_);
}

void XClient::BecomeTray(POINT where) {
    tray_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), where.x, where.y, 24, 24, 0, 0, 0x808080);
    XSelectInput(display_, tray_, SubstructureNotifyMask);
    XMapRaised(display_, tray_);
    const ::Atom selection = Intern("_NET_SYSTEM_TRAY_S0");
    // The selection is claimed before the announcement, so an icon that reacts to MANAGER already
    // finds tray_ as its owner.
    XSetSelectionOwner(display_, selection, tray_, CurrentTime);
    // Tells the icons already waiting that a tray is there.
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = DefaultRootWindow(display_);
    manager.xclient.message_type = Intern("MANAGER");
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(selection);
    manager.xclient.data.l[2] = static_cast<long>(tray_);
    XSendEvent(display_, DefaultRootWindow(display_), False, StructureNotifyMask, &manager);
    XSync(display_, False);
}

bool XClient::TrayShowsIcon() const {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!tray_ || !XQueryTree(display_, tray_, &root, &parent, &children, &count)) return false;
    bool shows = false;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        shows = shows || (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable);
    }
    if (children) XFree(children);
    return shows;
}

// Docks an icon that asks: into the tray's box, then the embedding notice
// of the XEmbed protocol.
void XClient::ServeTray() {
    XEvent event;
    while (tray_ && XCheckTypedWindowEvent(display_, tray_, ClientMessage, &event)) {
        constexpr long kRequestDock = 0;
        if (event.xclient.message_type != Intern("_NET_SYSTEM_TRAY_OPCODE") || event.xclient.data.l[1] != kRequestDock) {
            continue;
        }
        const auto icon = static_cast<Window>(event.xclient.data.l[2]);
        // The icon is moved into the box and told of its embedder before it is mapped, so it first
        // shows inside the tray.
        XReparentWindow(display_, icon, tray_, 0, 0);
        XResizeWindow(display_, icon, 24, 24);
        XEvent embedded{};
        embedded.xclient.type = ClientMessage;
        embedded.xclient.window = icon;
        embedded.xclient.message_type = Intern("_XEMBED");
        embedded.xclient.format = 32;
        embedded.xclient.data.l[0] = CurrentTime;
        embedded.xclient.data.l[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
        embedded.xclient.data.l[3] = static_cast<long>(tray_);
        XSendEvent(display_, icon, False, NoEventMask, &embedded);
        XMapWindow(display_, icon);
    }
}

void XClient::Serve() {
    ServeTray();
    XEvent event;
    // Handles what is queued and returns without waiting, so a test must call this repeatedly
    // while another program asks for data.
    while (XCheckTypedWindowEvent(display_, window_, SelectionRequest, &event)) {
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.time = request.time;
        answer.property = request.property;
        std::vector<::Atom> targets = {Intern("TARGETS")};
        for (const auto& [type, bytes] : owned_) targets.push_back(Intern(type.c_str()));
        const auto owned = std::find_if(owned_.begin(), owned_.end(),
                                        [&](const auto& item) { return Intern(item.first.c_str()) == request.target; });
        // The list starts with TARGETS itself: after OwnClipboard with plain text the answer is
        // TARGETS and UTF8_STRING. The atoms are longs, as format 32 requires.
        if (request.target == targets[0]) {
            XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        } else if (owned != owned_.end()) {
            XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(owned->second.data()),
                            static_cast<int>(owned->second.size()));
        } else {
            // Tells the requestor that the type is not on offer, so it need not wait for data.
            answer.property = None;
        }
        // Sent after the property is written, because the requestor reads it as soon as this event
        // arrives.
        XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&answer));
    }
    XFlush(display_);
}

}  // namespace gtktest
