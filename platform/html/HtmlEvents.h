#pragma once
// What an HTML view tells its host, on the host's thread, in this order
// for one navigation: BeforeNavigate (may cancel), NavigateComplete,
// DocumentComplete; TitleChanged whenever the page's title is known or
// changes (a browser engine may tell it after DocumentComplete);
// CommandStateChanged when going back or forward becomes possible or
// impossible. URLs and texts are GBK.

#include <string>

#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"

namespace plat {

class HtmlControl;

// A top-level navigation: where to, and what a link, a form or the host
// gives with it.
struct HtmlNavigation {
    CString url{};
    // The frame or window a link or form names ("_blank", a name); empty
    // for the view itself.
    CString targetFrame{};
    // Request headers besides the engine's own, "Name: value\r\n" each.
    CString headers{};
    // A form's body (POST); empty for GET.
    std::string postData{};
    DWORD flags = 0;
};

// The commands of CommandStateChanged.
inline constexpr long kHtmlCommandForward = 1;
inline constexpr long kHtmlCommandBack = 2;

// Codes of NavigateError besides an HTTP status of 400 or more.
inline constexpr long kHtmlErrorInvalidUrl = static_cast<long>(0x800C0002);
inline constexpr long kHtmlErrorCannotConnect = static_cast<long>(0x800C0004);
inline constexpr long kHtmlErrorResourceNotFound = static_cast<long>(0x800C0005);
inline constexpr long kHtmlErrorObjectNotFound = static_cast<long>(0x800C0006);
inline constexpr long kHtmlErrorDownloadFailure = static_cast<long>(0x800C0008);
inline constexpr long kHtmlErrorTimeout = static_cast<long>(0x800C000B);
inline constexpr long kHtmlErrorUnknownProtocol = static_cast<long>(0x800C000D);
inline constexpr long kHtmlErrorSecurity = static_cast<long>(0x800C000E);

class HtmlEvents {
public:
    virtual ~HtmlEvents() = default;

    // Every top-level navigation (link click, form, Navigate, back,
    // forward); setting cancel keeps the current page.
    virtual void BeforeNavigate(const HtmlNavigation& navigation, bool& cancel) { (void)navigation, (void)cancel; }
    virtual void NavigateComplete(const CString& url) { (void)url; }
    virtual void TitleChanged(const CString& title) { (void)title; }
    virtual void DocumentComplete(const CString& url) { (void)url; }
    // A navigation that could not load: a refused scheme or place, a
    // missing file, a network failure, an HTTP error status. Unless the
    // host cancels, the view shows an error page for what it could not
    // load (a refused address keeps the current page).
    virtual void NavigateError(const CString& url, long code, bool& cancel) { (void)url, (void)code, (void)cancel; }
    // The text a browser shows in its status line: the address of the
    // link under the pointer, empty when it leaves the link.
    virtual void StatusTextChanged(const CString& text) { (void)text; }
    virtual void CommandStateChanged(long command, bool enabled) { (void)command, (void)enabled; }
    // A page asks for a new window (a link or form naming another window,
    // a script). The host may cancel, or give a view of its own that then
    // navigates to the URL; otherwise the view opens a window of its own.
    virtual HtmlControl* NewWindow(const CString& url, bool& cancel) {
        (void)url, (void)cancel;
        return nullptr;
    }
    // The right button was pressed on the page: whether the page's own
    // context menu may show.
    virtual bool ShowContextMenu(POINT screenPoint) {
        (void)screenPoint;
        return true;
    }
};

}  // namespace plat
