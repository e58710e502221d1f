/*
 * Shows web pages in a child window by hosting a WebKitGTK view there, and tells an HtmlEvents
 * host what the page does. The view is used on the display thread and the control on its owner's
 * thread; both hold a shared WebKitViewLink. Signals of the engine become events in the link's
 * queue, and a posted WM_USER makes WindowProc deliver them on the owner's thread. Commands go the
 * other way as closures through OnDisplayThread, and questions that need a result block in
 * WaitForDisplay. A navigation the page starts stays pending until the host has answered its
 * event.
 */
#include "platform/html/webkit/WebKitHtmlControl.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/base/GbkText.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/html/HtmlEvents.h"
#include "platform/html/detail/HtmlAddress.h"
#include "platform/html/HtmlResources.h"
#include "platform/html/WebKitHtmlModule.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/html/detail/HtmlErrorPage.h"
#include "platform/html/detail/HtmlHeaderLines.h"
#include "platform/html/detail/HtmlPopupWindow.h"
#include "platform/html/detail/HtmlWindowClass.h"
#include "platform/html/detail/HtmlXml.h"
#include "platform/html/detail/HtmlZoom.h"
#include "platform/html/webkit/detail/WebKitHtmlDom.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProjectLock.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/NativeChildren.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

#include <webkit2/webkit2.h>

namespace plat {

namespace detail {

// What the display thread and the owner's thread share about one view.
struct WebKitViewLink {
    // The kind decides how an event's text is read: the new title for Title, the link under the
    // pointer for Status, and the page's address for the others.
    enum class Kind { Before, Navigated, Title, Complete, Error, Status, NewWindow };
    struct Event {
        Kind kind;
        std::string text{};  // GBK
        // Set for Before, and then it carries a reference taken in DecidePolicy. Whoever takes the
        // event out of the queue must answer the decision and drop that reference on the display
        // thread, or the page's navigation stays pending.
        WebKitPolicyDecision* decision = nullptr;
        std::string target{};    // GBK: the frame a navigation names
        long code = 0;           // an error's
        // True when the load itself failed, so the view has no page of its own to show. It stays
        // false for a server's error status and for an address refused by policy, where the view
        // keeps what it has.
        bool errorPage = false;  // an error the view shows a page for
    };

    explicit WebKitViewLink(HWND window) : host(window) {}

    // The signal handlers call this on the display thread. The lock is released before the message
    // is posted, so the owner's thread can take it at once. Each event posts a message, but one
    // delivery empties the whole queue, so a later WM_USER may find nothing to do.
    void Push(Event event) {
        {
            std::lock_guard<Mutex> hold(lock);
            events.push_back(std::move(event));
        }
        PostMessage(host, WM_USER, 0, 0);
    }

    const HWND host;
    WebKitWebView* view = nullptr;  // display thread only
    // Written just before the control starts a load and cleared when DecidePolicy lets a
    // navigation pass. It keeps the host from being asked a second time about a load it has
    // already agreed to.
    std::string expectedUri;        // display thread only: a load the host asked for
    std::string statusText;         // display thread only: the link under the pointer
    // Guards the members declared below it. The view, expectedUri and statusText need no lock
    // because they stay on one thread, and host is const.
    Mutex lock;
    std::deque<Event> events;
    std::string url;
    std::string title;
    // The neighbours in the history, copied by RememberPlace so that the owner's thread can answer
    // CanGoBack and CanGoForward without waiting for the display thread. Empty means there is no
    // step in that direction.
    std::string backUrl;
    std::string forwardUrl;
};

}  // namespace detail

namespace {

using ViewLink = std::shared_ptr<detail::WebKitViewLink>;

constexpr const char* kWebKitHtmlClass = "JsWebKitHtmlView";
// Our scripts run in a world of their own: the page's scripts never see
// their names.
constexpr const char* kWebKitScriptWorld = "jolenstar";

// GLib passes along a bare pointer, so the work moves into a heap object that the last callback
// deletes after the run. On a thread that already runs the main context the work runs at once,
// inside this call; from another thread it is queued. Queued work of equal priority runs in order,
// so a Stop sent after a load reaches the view after it.
void OnDisplayThread(std::function<void()> work) {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            // Takes the source off the main loop, so the work runs once.
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// The path below the program folder; nullopt for a path outside it.
std::optional<std::filesystem::path> BelowProgramFolder(const std::filesystem::path& path) {
    std::error_code error;
    // weakly_canonical resolves ".." and symbolic links and accepts names that do not exist yet.
    // Without it, a path such as "<folder>/../x" would pass as lying below the folder.
    const auto folder = std::filesystem::weakly_canonical(ProgramFolder::HostFolder(), error);
    const auto file = std::filesystem::weakly_canonical(path, error);
    // The comparison goes by path components, not by characters. With the folder "/opt/game", the
    // file "/opt/game/html/a.htm" matches the whole folder and leaves "html/a.htm", while
    // "/opt/game2/a.htm" differs at "game2" and is refused, though its text starts the same.
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // Components of the folder left unmatched mean the file lies elsewhere. The folder itself
    // gives an empty path, which still counts as below it.
    if (error || end != folder.end()) return std::nullopt;
    std::filesystem::path below;
    for (auto it = rest; it != file.end(); ++it) below /= *it;
    return below;
}

bool UnderProgramFolder(const std::filesystem::path& path) { return BelowProgramFolder(path).has_value(); }

// A file on disk as the program names it: "C:\JolenStar\..." below the
// program folder.
std::string ProgramPathOfFile(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> below = BelowProgramFolder(path);
    if (!below) return ProgramPathOfHost(path);
    std::string programPath = ProgramFolder::kVirtualFolder;
    for (const auto& part : *below) {
        // A separator is added just where one is missing, so a root that already ends in a
        // backslash does not get two. Below such a root, "html/a.htm" becomes "html\a.htm".
        if (programPath.back() != '\\') programPath += '\\';
        programPath += FileNameToGbk(part.string());
    }
    return programPath;
}

// A URI the engine reports, as the host reads it: local files as program
// paths, others percent-decoded, in GBK.
std::string WebKitUriToGbk(const char* uri) {
    if (!uri) return {};
    if (g_str_has_prefix(uri, "file:")) {
        // Null for a URI that names no valid local path. The text then falls through to the plain
        // decoding below, so the host still gets something to read.
        gchar* file = g_filename_from_uri(uri, nullptr, nullptr);
        std::string path = file ? ProgramPathOfFile(file) : std::string();
        g_free(file);
        if (!path.empty()) return path;
    }
    // Decodes "%20" to a space, for example. It returns null when an escape is malformed, and the
    // URI is then reported as it stands.
    gchar* plain = g_uri_unescape_string(uri, nullptr);
    std::string text = Utf8ToGbk(plain ? plain : uri);
    g_free(plain);
    return text;
}

// How the engine gets an address of the host: the URI, whether a local
// file loads its bytes as HTML (a name that does not say HTML, as
// "Notice.cfg", or a page archive, which we open ourselves), or why it is
// refused (0 with no URI: a script, ignored).
struct WebKitLoad {
    std::string uri;
    bool bytesAsHtml = false;
    long refusal = 0;
};

bool WebKitNamesHtml(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a non-ASCII name would give where char is signed. "Help.HTM" ends as ".htm" and
    // counts as HTML; "page.mht" does not.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".htm" || extension == ".html" || extension == ".xhtml" || extension == ".shtml";
}

// Turns an address given by the host into what the view can load. Each kind either yields a URI or
// leaves it empty, and callers test the URI first and the refusal second. Web addresses are
// converted from GBK to UTF-8, as the engine takes UTF-8.
WebKitLoad WebKitLoadOf(const std::string& url) {
    const detail::HtmlAddress address = detail::ClassifyHtmlAddress(url);
    switch (address.kind) {
    case detail::HtmlAddressKind::Blank: return {"about:blank"};
    case detail::HtmlAddressKind::Web: return {GbkToUtf8(url)};
    case detail::HtmlAddressKind::Resource: return {std::string(HtmlResources::Url(address.resource).str())};
    case detail::HtmlAddressKind::LocalFile: {
        const std::filesystem::path path = HostPathOrFail(address.path);
        // An empty host path and a file outside the program folder get the same security error,
        // before a URI is made.
        if (path.empty() || !UnderProgramFolder(path)) return {{}, false, kHtmlErrorSecurity};
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        // The engine loads "index.htm" itself, by its URI; for "Notice.cfg" the flag is true, and
        // Navigate reads the bytes and hands them over as HTML.
        WebKitLoad load{uri ? uri : "", !WebKitNamesHtml(path)};
        g_free(uri);
        return load;
    }
    case detail::HtmlAddressKind::Script: return {};
    case detail::HtmlAddressKind::Refused: break;
    }
    return {{}, false, kHtmlErrorUnknownProtocol};
}

// Checks the URIs the engine is about to visit, including those the page chose, which WebKitLoadOf
// has not seen. A file must again lie below the program folder, and a scheme not listed here, such
// as "mailto:", is refused.
bool WebKitUriAllowed(const char* uri) {
    if (!uri) return false;
    if (g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://") || g_str_has_prefix(uri, "about:") ||
        g_str_has_prefix(uri, "res:")) {
        return true;
    }
    if (!g_str_has_prefix(uri, "file:")) return false;
    gchar* file = g_filename_from_uri(uri, nullptr, nullptr);
    const bool allowed = file && UnderProgramFolder(file);
    g_free(file);
    return allowed;
}

// The code of NavigateError for an error of the engine.
long WebKitErrorCode(const GError* error) {
    // The order matters from here on: single codes are tested before their whole domain. A
    // G_IO_ERROR for a missing file or a timeout has its own answer, and what remains of that
    // domain counts as a failed connection. An error that matches nothing ends as a general
    // download failure.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND)) {
        return kHtmlErrorObjectNotFound;
    }
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)) {
        return kHtmlErrorUnknownProtocol;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) return kHtmlErrorTimeout;
    if (error->domain == G_RESOLVER_ERROR) return kHtmlErrorResourceNotFound;
    if (error->domain == G_IO_ERROR) return kHtmlErrorCannotConnect;
    if (error->domain == G_TLS_ERROR) return kHtmlErrorSecurity;
    return kHtmlErrorDownloadFailure;
}

// The data is the heap copy of the shared pointer that ConnectToView made, hence the two
// dereferences. The reference holds for as long as the handler stays connected.
detail::WebKitViewLink& LinkOf(gpointer data) { return **static_cast<ViewLink*>(data); }

// Runs on the display thread, since it asks the view. The address, title and both history
// neighbours are stored under one lock, so the owner's thread does not see the new address beside
// the old history. The list and its items belong to the engine and are not released here.
void RememberPlace(detail::WebKitViewLink& link) {
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(link.view);
    WebKitBackForwardListItem* back = webkit_back_forward_list_get_back_item(list);
    WebKitBackForwardListItem* forward = webkit_back_forward_list_get_forward_item(list);
    const char* title = webkit_web_view_get_title(link.view);
    std::lock_guard<Mutex> hold(link.lock);
    link.title = Utf8ToGbk(title ? title : "");
    link.url = WebKitUriToGbk(webkit_web_view_get_uri(link.view));
    link.backUrl = back ? WebKitUriToGbk(webkit_back_forward_list_item_get_uri(back)) : std::string();
    link.forwardUrl = forward ? WebKitUriToGbk(webkit_back_forward_list_item_get_uri(forward)) : std::string();
}

// A navigation's request as the host hears of it.
std::string WebKitActionUri(WebKitNavigationAction* action) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return uri ? uri : "";
}

std::string WebKitActionTarget(WebKitNavigationAction* action) {
    const char* frame = webkit_navigation_action_get_frame_name(action);
    return Utf8ToGbk(frame ? frame : "");
}

// A page asks for a new window: the host decides; the engine makes none
// itself.
void AskForNewWindow(detail::WebKitViewLink& link, WebKitNavigationAction* action) {
    const std::string uri = WebKitActionUri(action);
    // A window asked for without an address is dropped, and the host does not hear of it.
    if (!uri.empty()) {
        link.Push({detail::WebKitViewLink::Kind::NewWindow, WebKitUriToGbk(uri.c_str()), nullptr,
                   WebKitActionTarget(action)});
    }
}

// Navigations the page starts (links, forms, scripts) wait for the host;
// those the host started, reloads and history steps it already agreed to.
gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    // FALSE leaves the decision to the engine's default handling; the host is asked about
    // navigations, not about responses.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    detail::WebKitViewLink& link = LinkOf(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // The engine's own window is refused in each case. If the host agrees to one, it is opened
        // from DeliverEvents on the owner's thread.
        webkit_policy_decision_ignore(decision);
        AskForNewWindow(link, action);
        return TRUE;
    }
    const std::string uri = WebKitActionUri(action);
    // Refused addresses do not reach BeforeNavigate; the host gets an error in its place. A
    // "mailto:" link gives the unknown-protocol code, a file outside the program folder the
    // security code.
    if (!WebKitUriAllowed(uri.c_str())) {
        webkit_policy_decision_ignore(decision);
        const bool file = g_str_has_prefix(uri.c_str(), "file:");
        link.Push({detail::WebKitViewLink::Kind::Error,
                   WebKitUriToGbk(uri.c_str()),
                   nullptr,
                   {},
                   file ? kHtmlErrorSecurity : kHtmlErrorUnknownProtocol});
        return TRUE;
    }
    const WebKitNavigationType navigation = webkit_navigation_action_get_navigation_type(action);
    // OTHER covers loads the control starts as well as those a page's script starts, so the type
    // alone does not decide. The URI must also equal expectedUri: if the control asked for page A
    // and a script in it goes to page B, the strings differ and the host is asked.
    const bool agreed = navigation == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD ||
                        navigation == WEBKIT_NAVIGATION_TYPE_RELOAD ||
                        (navigation == WEBKIT_NAVIGATION_TYPE_OTHER && link.expectedUri == uri);
    if (agreed) {
        // The agreement holds for one navigation. A script that goes to the same address later is
        // asked about again.
        link.expectedUri.clear();
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // The answer comes later, from another thread, so the decision needs a reference that outlives
    // this handler. TRUE then tells the engine that the decision is taken care of, and the
    // navigation waits.
    g_object_ref(decision);
    link.Push(
        {detail::WebKitViewLink::Kind::Before, WebKitUriToGbk(uri.c_str()), decision, WebKitActionTarget(action)});
    return TRUE;
}

// A script's window.open.
GtkWidget* CreateWindow(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    AskForNewWindow(LinkOf(data), action);
    // With no widget returned the engine makes no window. The request reaches the host as the same
    // NewWindow event that a link with a new-window target produces.
    return nullptr;
}

void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    detail::WebKitViewLink& link = LinkOf(data);
    if (event != WEBKIT_LOAD_COMMITTED && event != WEBKIT_LOAD_FINISHED) return;
    // The link is brought up to date before any event is pushed, so a host that calls Url or
    // CanGoBack from its handler gets the values of the new page.
    RememberPlace(link);
    const std::string url = WebKitUriToGbk(webkit_web_view_get_uri(view));
    if (event == WEBKIT_LOAD_COMMITTED) {
        // The engine shows what a server answers with an error status; the
        // host hears of the error first.
        WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
        WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
        const guint status = response ? webkit_uri_response_get_status_code(response) : 0;
        // A 404 is pushed as an Error with code 404 ahead of the Navigated event below. The
        // errorPage flag stays false, because the server's own page is on its way to the view. A
        // missing response counts as status 0 and reports nothing.
        if (status >= 400)
            link.Push({detail::WebKitViewLink::Kind::Error, url, nullptr, {}, static_cast<long>(status)});
    }
    const auto kind = event == WEBKIT_LOAD_COMMITTED ? detail::WebKitViewLink::Kind::Navigated
                                                     : detail::WebKitViewLink::Kind::Complete;
    link.Push({kind, url});
}

gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    // A load the host cancelled fails too; only real failures are errors.
    // The engine's own error page never shows: the host decides first.
    if (!g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) &&
        !g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        // The true at the end marks a load that left nothing to show, so ReportError puts up an
        // error page unless the host cancels.
        LinkOf(data).Push(
            {detail::WebKitViewLink::Kind::Error, WebKitUriToGbk(uri), nullptr, {}, WebKitErrorCode(error), true});
    }
    // Returned for cancelled loads as well, so those end without an event and without an error
    // page.
    return TRUE;
}

void TitleNotified(GObject*, GParamSpec*, gpointer data) {
    detail::WebKitViewLink& link = LinkOf(data);
    const char* title = webkit_web_view_get_title(link.view);
    std::string text = Utf8ToGbk(title ? title : "");
    {
        // The lock covers just the assignment, because Push below takes the same lock itself.
        std::lock_guard<Mutex> hold(link.lock);
        link.title = text;
    }
    link.Push({detail::WebKitViewLink::Kind::Title, std::move(text)});
}

void MouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
    detail::WebKitViewLink& link = LinkOf(data);
    const char* uri = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
    std::string text = uri ? WebKitUriToGbk(uri) : std::string();
    // The signal can repeat while the pointer stays over one link, so an unchanged text is not
    // sent again. Leaving a link gives an empty text, which differs from the last one and so
    // clears the host's status line.
    if (text == link.statusText) return;
    link.statusText = text;
    link.Push({detail::WebKitViewLink::Kind::Status, std::move(text)});
}

// The program's built-in pages, by number.
void ServeResource(WebKitURISchemeRequest* request, gpointer) {
    const detail::HtmlAddress address = detail::ClassifyHtmlAddress(webkit_uri_scheme_request_get_uri(request));
    const std::optional<detail::HtmlPageBytes> page = detail::ReadHtmlAddress(address);
    // A page is served when the address names a resource and its bytes could be read; anything
    // else fails the request.
    if (address.kind != detail::HtmlAddressKind::Resource || !page) {
        // This code is the one WebKitErrorCode turns into kHtmlErrorObjectNotFound, so a missing
        // built-in page looks to the host like a missing file.
        GError* error =
            g_error_new_literal(WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, "no such page");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // g_bytes_new copies the page, and the stream holds its own reference to the copy. Both
    // references taken here can therefore be dropped while the engine is still reading.
    GBytes* bytes = g_bytes_new(page->bytes.data(), page->bytes.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(page->bytes.size()), "text/html");
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// What work on the display thread answers the owner's thread with; the
// first answer counts.
template <class T>
using DisplayAnswer = std::function<void(std::optional<T>)>;

// Starts `work` on the view on the display thread and waits for its
// answer; nullopt when the view is gone or the answer takes longer than
// ten seconds (the web process may hang).
template <class T>
std::optional<T> WaitForDisplay(const ViewLink& link, std::function<void(WebKitWebView*, DisplayAnswer<T>)> work) {
    // A control that failed to set itself up has no link, and its questions end here without a
    // wait.
    if (!link) return std::nullopt;
    struct Waiter {
        Mutex lock;
        std::condition_variable_any done;
        bool finished = false;
        std::optional<T> result;
    };
    // Shared with the answer, because the caller may give up before the answer comes. A late
    // answer then writes into a Waiter that is still alive, though nobody reads it.
    auto waiter = std::make_shared<Waiter>();
    DisplayAnswer<T> answer = [waiter](std::optional<T> result) {
        std::lock_guard<Mutex> hold(waiter->lock);
        // Print depends on this: after a failure it answers false and then true, and the false has
        // to stand.
        if (waiter->finished) return;
        waiter->result = std::move(result);
        waiter->finished = true;
        waiter->done.notify_all();
    };
    OnDisplayThread([link, work = std::move(work), answer] {
        // The view is tested on the display thread, where "destroy" clears it, so it cannot vanish
        // between this test and the work.
        if (!link->view) return answer(std::nullopt);
        work(link->view, answer);
    });
    std::unique_lock<Mutex> hold(waiter->lock);
    // Call this from the owner's thread. An answer that arrives through the main loop, as a
    // script's does, could not come while the display thread itself waited here, and the full ten
    // seconds would pass. The predicate also covers an answer given before the wait began.
    waiter->done.wait_for(hold, std::chrono::seconds(10), [&waiter] { return waiter->finished; });
    return waiter->result;
}

// The web context of every view, made on the display thread and kept for
// the whole process: the engine's default one would be released by an
// exit handler on the main thread, which the engine refuses.
WebKitWebContext* DisplayWebContext() {
    static WebKitWebContext* context = [] {
        WebKitWebContext* made = webkit_web_context_new();
        webkit_web_context_register_uri_scheme(made, "res", &ServeResource, nullptr, nullptr);
        // Built-in pages link to the program's files.
        webkit_security_manager_register_uri_scheme_as_local(webkit_web_context_get_security_manager(made), "res");
        return made;
    }();
    return context;
}

// Each handler holds the link for as long as it stays connected.
void ConnectToView(WebKitWebView* view, const char* signal, GCallback callback, const ViewLink& shared) {
    // GLib calls this when a handler is disconnected, which includes the end of the view. Each
    // signal owns its own copy of the shared pointer, so the link lives on while the view does,
    // even if the control is already gone.
    const auto release = [](gpointer owned, GClosure*) { delete static_cast<ViewLink*>(owned); };
    g_signal_connect_data(view, signal, callback, new ViewLink(shared), release, GConnectFlags(0));
}

// The program's pages write colour attributes as "RGB(r,g,b)" (body text
// and bgColor, font color), which the older engine took as colours; WebKit
// reads them as legacy colour strings and makes dark reds of them. Each
// such attribute becomes the inline style it meant.
constexpr char kRgbAttributeScript[] =
    "(function(){var re=/^\\s*rgb\\(\\s*\\d+\\s*,\\s*\\d+\\s*,\\s*\\d+\\s*\\)\\s*$/i;"
    "var props={bgcolor:'background-color',text:'color',color:'color'};"
    "document.querySelectorAll('[bgcolor],[text],[color]').forEach(function(e){"
    "for(var a in props){var v=e.getAttribute(a);if(v&&re.test(v))e.style.setProperty(props[a],v);}});})();";

// Installs the colour script for every page of the view. For example, bgcolor="RGB(255,255,204)"
// becomes the inline style background-color with that value, while "#ffffcc" does not match the
// pattern and is left to the engine.
WebKitUserContentManager* MakeContentManager() {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    // It runs in frames too, and at the end of the document, when the elements it looks for have
    // been parsed. Attributes that a page's script sets later are not converted.
    WebKitUserScript* script =
        webkit_user_script_new(kRgbAttributeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    return manager;
}

GtkWidget* MakeWebView(const ViewLink& shared) {
    WebKitSettings* settings = webkit_settings_new();
    // Pages that declare no charset are the program's own GBK pages.
    webkit_settings_set_default_charset(settings, "GBK");
    // Composited drawing left the page unpainted where one of our pop-ups
    // (a menu) had covered it; the program's pages need none of it.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    WebKitUserContentManager* content = MakeContentManager();
    // The context and the content manager are given at construction, since they cannot be
    // exchanged on a finished view. The view takes its own references, so those held here are
    // dropped right after.
    GtkWidget* widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", DisplayWebContext(), "settings",
                                                settings, "user-content-manager", content, nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
    // Set before the signals are connected, because handlers such as LoadChanged reach the view
    // through the link.
    shared->view = view;
    ConnectToView(view, "decide-policy", G_CALLBACK(DecidePolicy), shared);
    ConnectToView(view, "create", G_CALLBACK(CreateWindow), shared);
    ConnectToView(view, "load-changed", G_CALLBACK(LoadChanged), shared);
    ConnectToView(view, "load-failed", G_CALLBACK(LoadFailed), shared);
    ConnectToView(view, "notify::title", G_CALLBACK(TitleNotified), shared);
    ConnectToView(view, "mouse-target-changed", G_CALLBACK(MouseTargetChanged), shared);
    // From here on, work still queued for the display thread finds a null view and does nothing,
    // and WaitForDisplay answers nullopt.
    ConnectToView(view, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer owned) { LinkOf(owned).view = nullptr; }),
                  shared);
    return widget;
}

}  // namespace

// The backend has to be in place before this call. With a backend other than GTK no factory is
// installed, and false tells the caller so.
bool WebKitHtmlControl::InstallForDesktop() {
    if (!std::dynamic_pointer_cast<GtkBackend>(Backend::Current())) return false;
    InstallFactory([](HWND parent, const RECT& rect, UINT id, HtmlEvents& events) -> std::unique_ptr<HtmlControl> {
        return std::make_unique<WebKitHtmlControl>(parent, rect, id, events);
    });
    return true;
}

// The window's first messages arrive while CreateWindowEx is still running, before the control's
// pointer is stored; WindowProc finds null then and passes them to DefWindowProc.
WebKitHtmlControl::WebKitHtmlControl(HWND parent, const RECT& rect, UINT id, HtmlEvents& events)
    : events_(events),
      dom_([this](const std::string& script) { return Evaluate(script); },
           [](const std::string& uri) { return WebKitUriToGbk(uri.c_str()); }),
      window_(CreateWindowEx(0, detail::HtmlWindowClass(kWebKitHtmlClass, &WebKitHtmlControl::WindowProc), "",
                             WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                             parent, HMENU(id), HINSTANCE{}, nullptr)) {
    backend_ = std::dynamic_pointer_cast<GtkBackend>(Backend::Current());
    // Without a window or a GTK backend the control stays inert: link_ remains null, and the
    // public calls that need the view test for that.
    if (!window_ || !backend_) return;
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    link_ = std::make_shared<detail::WebKitViewLink>(window_);
    // The closure captures the link and not the control, so making the view does not depend on the
    // control still being alive.
    backend_->HostWidget(
        window_, [link = link_] { return MakeWebView(link); }, GtkBackend::WidgetInput::ThroughWindow);
    NativeChildren::Attach(window_);
}

WebKitHtmlControl::~WebKitHtmlControl() {
    if (link_) {
        // Navigations still waiting for an answer are refused.
        std::lock_guard<Mutex> hold(link_->lock);
        for (const auto& event : link_->events) {
            if (!event.decision) continue;
            // Decisions are engine objects, so they are answered and released on the display
            // thread. This also gives back the reference DecidePolicy took for each waiting event.
            OnDisplayThread([decision = event.decision] {
                webkit_policy_decision_ignore(decision);
                g_object_unref(decision);
            });
        }
        link_->events.clear();
    }
    // The window may already be gone, destroyed along with its parent, which is why the handle is
    // tested first.
    if (window_ && IsWindow(window_)) {
        // Cleared before the window goes, so that messages sent during DestroyWindow do not reach
        // a control that is being torn down.
        SetWindowLongPtr(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT WebKitHtmlControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<WebKitHtmlControl*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // Asks a dialog to leave Tab, the arrows and the other keys to this window, so that they can
    // move within the page. It needs no control and is answered even before one is attached.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    if (self && self->backend_) {
        switch (message) {
        case WM_USER: self->DeliverEvents(); return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: self->PassKey(static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
        case WM_CHAR: self->PassCharacter(static_cast<char>(wParam)); return 0;
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN: SetFocus(hwnd); return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: self->PassRightButton(message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
        default: break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// GetKeyState returns a negative value while a key is down, as the high bit of its result is set.
unsigned WebKitHtmlControl::HeldModifiers() {
    unsigned modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= GtkBackend::kWidgetShift;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= GtkBackend::kWidgetControl;
    if (GetKeyState(VK_MENU) < 0) modifiers |= GtkBackend::kWidgetAlt;
    return modifiers;
}

// A key that types a character reaches the page with the character, so
// the page gets nothing when the host eats the character.
void WebKitHtmlControl::PassKey(int vk, bool down) {
    // Forgets a key whose character did not arrive, for instance because the host ate it;
    // otherwise the next character would be sent with the wrong key.
    if (down) typedKey_ = 0;
    MSG typed;
    // A waiting WM_CHAR shows that this key types something. For "A" the key is remembered and
    // PassCharacter sends key and character together; F5 has no WM_CHAR and goes to the page at
    // once. The message stays in the queue, so the host can still see it. Key-up skips this test
    // and is passed on directly.
    if (down && PeekMessage(&typed, window_, WM_CHAR, WM_CHAR, PM_NOREMOVE)) {
        typedKey_ = vk;
        return;
    }
    backend_->PassKeyToWidget(window_, vk, down, HeldModifiers(), 0);
}

void WebKitHtmlControl::PassCharacter(char c) {
    // Takes the remembered key and clears it, so one key goes with one WM_CHAR.
    const int vk = std::exchange(typedKey_, 0);
    // Enter (0x0D) or Backspace (0x08) go to the page as keys without a character. A control
    // character with no key behind it is dropped.
    if (static_cast<unsigned char>(c) < 0x20) {
        if (vk) backend_->PassKeyToWidget(window_, vk, true, HeldModifiers(), 0);
        return;
    }
    // A GBK character of two bytes comes as two WM_CHAR messages, and the first byte is held until
    // the second arrives. For D6 D0, the D6 is stored, then D0 completes the pair and U+4E2D is
    // sent. The first call has already taken any remembered key, so the pair goes out with key 0,
    // as a press and a release.
    if (!leadByte_ && IsGbkLeadByte(static_cast<unsigned char>(c))) {
        leadByte_ = c;
        return;
    }
    const std::string gbk = leadByte_ ? std::string{leadByte_, c} : std::string(1, c);
    leadByte_ = 0;
    const std::string utf8 = GbkToUtf8(gbk);
    const char32_t character = utf8.empty() ? 0 : g_utf8_get_char(utf8.c_str());
    // Bytes that convert to nothing, and a zero character, send nothing to the page.
    if (!character) return;
    backend_->PassKeyToWidget(window_, vk, true, HeldModifiers(), character);
    // Text without a key of its own (an input method's) goes up at once.
    if (!vk) backend_->PassKeyToWidget(window_, 0, false, HeldModifiers(), character);
}

// The page's own context menu shows only when the host lets it.
void WebKitHtmlControl::PassRightButton(UINT message, POINT client) {
    if (message == WM_RBUTTONDOWN) {
        POINT screen = client;
        ClientToScreen(window_, &screen);
        // Asked once, on the press, and kept for the release. The page therefore gets both halves
        // of the click or neither.
        rightButtonPassed_ = events_.ShowContextMenu(screen);
    }
    if (rightButtonPassed_) backend_->PassButtonToWidget(window_, message, client, HeldModifiers());
}

void WebKitHtmlControl::DeliverEvents() {
    std::deque<detail::WebKitViewLink::Event> events;
    {
        std::lock_guard<Mutex> hold(link_->lock);
        // The queue is emptied under the lock and handled without it, because the host's handlers
        // may call back into the control, whose Url, Title and CanGoBack take the same lock.
        // Events pushed meanwhile wait for the next WM_USER.
        events.swap(link_->events);
    }
    for (const auto& event : events) {
        const CString text(event.text);
        switch (event.kind) {
        case detail::WebKitViewLink::Kind::Before: {
            bool cancel = false;
            events_.BeforeNavigate(HtmlNavigation{text, CString(event.target)}, cancel);
            // The host answers on the owner's thread, but the decision is applied and its
            // reference dropped on the display thread. A host that leaves cancel alone lets the
            // navigation go on.
            OnDisplayThread([decision = event.decision, cancel] {
                if (cancel) {
                    webkit_policy_decision_ignore(decision);
                } else {
                    webkit_policy_decision_use(decision);
                }
                g_object_unref(decision);
            });
            break;
        }
        case detail::WebKitViewLink::Kind::Navigated:
            events_.NavigateComplete(text);
            // RememberPlace ran before this event was queued, so both answers already include the
            // new page.
            commandStates_.Update(events_, CanGoBack(), CanGoForward());
            break;
        case detail::WebKitViewLink::Kind::Title: events_.TitleChanged(text); break;
        case detail::WebKitViewLink::Kind::Complete: events_.DocumentComplete(text); break;
        case detail::WebKitViewLink::Kind::Error: ReportError(event.text, event.code, event.errorPage); break;
        case detail::WebKitViewLink::Kind::Status: events_.StatusTextChanged(text); break;
        case detail::WebKitViewLink::Kind::NewWindow:
            detail::HtmlPopupWindow::Open(events_, window_, HtmlNavigation{text, CString(event.target)});
            break;
        }
    }
}

// Unless the host cancels: a failed load shows an error page, an error
// status stays with the server's page.
void WebKitHtmlControl::ReportError(const std::string& url, long code, bool errorPage) {
    bool cancel = false;
    events_.NavigateError(CString(url), code, cancel);
    // Without a cancel, an error status leaves the server's page alone and a failed load goes on
    // to the error page. With a cancel, a page that is still arriving is stopped, while after a
    // failed load there is nothing to stop and nothing is shown.
    if (!link_ || (!cancel && !errorPage)) return;
    if (cancel) {
        if (!errorPage) Stop();
        return;
    }
    const WebKitLoad load = WebKitLoadOf(url);
    std::string page = GbkToUtf8(detail::HtmlErrorPage(url, code));
    const std::string declared = "charset=gbk";
    // The page is converted to UTF-8, which the load call expects, so its charset declaration has
    // to change with it. HtmlErrorPage must contain exactly this text, since the result of find
    // goes straight into replace.
    page.replace(page.find(declared), declared.size(), "charset=utf-8");
    // A refused address has no URI of its own; its text then serves as the address the error page
    // is shown under.
    OnDisplayThread([link = link_, page, uri = load.uri.empty() ? GbkToUtf8(url) : load.uri] {
        if (!link->view) return;
        // Lets DecidePolicy pass the error page itself without asking the host.
        link->expectedUri = uri;
        webkit_web_view_load_alternate_html(link->view, page.c_str(), uri.c_str(), nullptr);
    });
}

// Asks the host first, then prepares the load on the caller's thread and starts it on the display
// thread. True means the load was handed over, not that the page has arrived; that is told by the
// events.
bool WebKitHtmlControl::Navigate(const HtmlNavigation& navigation) {
    bool cancel = false;
    events_.BeforeNavigate(navigation, cancel);
    if (cancel || !link_) return false;
    const WebKitLoad load = WebKitLoadOf(navigation.url.str());
    if (load.uri.empty()) {
        // A refusal is reported to the host. A script address has code 0 and ends silently.
        if (load.refusal) ReportError(navigation.url.str(), load.refusal, false);
        return false;
    }
    std::optional<detail::HtmlPageBytes> page;
    if (load.bytesAsHtml) {
        // Read here, on the owner's thread, so a missing file is known before the view is touched.
        // It is reported with the errorPage flag set, and the view shows an error page unless the
        // host cancels.
        page = detail::ReadHtmlAddress(detail::ClassifyHtmlAddress(navigation.url.str()));
        if (!page) {
            ReportError(navigation.url.str(), kHtmlErrorObjectNotFound, true);
            return false;
        }
    }
    OnDisplayThread([link = link_, uri = load.uri, page, headers = navigation.headers.str()] {
        if (!link->view) return;
        // Must come before the load starts, as DecidePolicy compares against it; otherwise the
        // host would be asked again about what it agreed to above.
        link->expectedUri = uri;
        if (page) {
            GBytes* data = g_bytes_new(page->bytes.data(), page->bytes.size());
            // The URI goes along with the bytes so that relative links and images resolve against
            // the file's own place.
            webkit_web_view_load_bytes(link->view, data, "text/html",
                                       detail::HtmlPageEncoding(page->bytes, page->encoding).c_str(), uri.c_str());
            g_bytes_unref(data);
            return;
        }
        WebKitURIRequest* request = webkit_uri_request_new(uri.c_str());
        // A request that carries no HTTP headers gives null here and is loaded without the host's
        // lines. Pages loaded from bytes take no headers either.
        if (SoupMessageHeaders* sent = webkit_uri_request_get_http_headers(request)) {
            for (const auto& [name, value] : detail::SplitHtmlHeaderLines(headers)) {
                soup_message_headers_append(sent, name.c_str(), value.c_str());
            }
        }
        webkit_web_view_load_request(link->view, request);
        g_object_unref(request);
    });
    return true;
}

void WebKitHtmlControl::LoadHtml(const CString& html) {
    if (!link_) return;
    // The HTML is copied into the closure, as the caller's string may be gone when the work runs.
    // The bytes are passed on unconverted, together with the encoding found for them.
    OnDisplayThread([link = link_, bytes = html.str()] {
        if (!link->view) return;
        link->expectedUri = "about:blank";
        GBytes* data = g_bytes_new(bytes.data(), bytes.size());
        webkit_web_view_load_bytes(link->view, data, "text/html", detail::HtmlPageEncoding(bytes).c_str(),
                                   "about:blank");
        g_bytes_unref(data);
    });
}

void WebKitHtmlControl::SetDocumentHtml(const CString& html) { LoadHtml(html); }

bool WebKitHtmlControl::AskAndGo(const std::string& url, int step) {
    // An empty address means the history has no neighbour on that side, so the host is not asked.
    if (!link_ || url.empty()) return false;
    bool cancel = false;
    events_.BeforeNavigate(HtmlNavigation{CString(url)}, cancel);
    if (cancel) return false;
    // The engine reports this as a back or forward navigation, which DecidePolicy lets through, so
    // the host hears of the step once. The sign of the step picks the direction: -1 goes back, 1
    // goes forward.
    OnDisplayThread([link = link_, step] {
        if (!link->view) return;
        if (step < 0) {
            webkit_web_view_go_back(link->view);
        } else {
            webkit_web_view_go_forward(link->view);
        }
    });
    return true;
}

bool WebKitHtmlControl::GoBack() {
    if (!link_) return false;
    std::unique_lock<Mutex> hold(link_->lock);
    const std::string url = link_->backUrl;
    // Released before the host is asked, because its handler may call Url or CanGoForward, which
    // take this lock.
    hold.unlock();
    return AskAndGo(url, -1);
}

bool WebKitHtmlControl::GoForward() {
    if (!link_) return false;
    std::unique_lock<Mutex> hold(link_->lock);
    const std::string url = link_->forwardUrl;
    hold.unlock();
    return AskAndGo(url, 1);
}

bool WebKitHtmlControl::CanGoBack() const {
    if (!link_) return false;
    std::lock_guard<Mutex> hold(link_->lock);
    return !link_->backUrl.empty();
}

bool WebKitHtmlControl::CanGoForward() const {
    if (!link_) return false;
    std::lock_guard<Mutex> hold(link_->lock);
    return !link_->forwardUrl.empty();
}

void WebKitHtmlControl::Refresh() {
    if (!link_) return;
    OnDisplayThread([link = link_] {
        if (link->view) webkit_web_view_reload(link->view);
    });
}

void WebKitHtmlControl::Stop() {
    if (!link_) return;
    OnDisplayThread([link = link_] {
        if (link->view) webkit_web_view_stop_loading(link->view);
    });
}

bool WebKitHtmlControl::Busy() const {
    // Blocks for the display thread's answer. A view that is gone or does not answer in time
    // counts as not busy.
    return WaitForDisplay<bool>(link_, [](WebKitWebView* view, DisplayAnswer<bool> answer) {
               answer(webkit_web_view_is_loading(view) != FALSE);
           }).value_or(false);
}

CString WebKitHtmlControl::Url() const {
    if (!link_) return {};
    std::lock_guard<Mutex> hold(link_->lock);
    return CString(link_->url);
}

CString WebKitHtmlControl::Title() const {
    if (!link_) return {};
    std::lock_guard<Mutex> hold(link_->lock);
    return CString(link_->title);
}

// Results come back as text: a boolean true arrives as "true", which is what callers compare with.
// Nullopt stands for a script that threw, a view that is gone or a wait that ran out. The script
// shares the page's document but not its script variables.
std::optional<std::string> WebKitHtmlControl::Evaluate(const std::string& script) const {
    return WaitForDisplay<std::string>(link_, [script](WebKitWebView* view, DisplayAnswer<std::string> answer) {
        webkit_web_view_evaluate_javascript(
            view, script.c_str(), -1, kWebKitScriptWorld, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                // Takes over the answer allocated for this call, so it is freed on every way out
                // of the callback.
                std::unique_ptr<DisplayAnswer<std::string>> owned(static_cast<DisplayAnswer<std::string>*>(data));
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                std::optional<std::string> text;
                // A script that failed gives no value and sets the error; the text then stays
                // nullopt and is answered as such.
                if (value) {
                    gchar* utf8 = jsc_value_to_string(value);
                    text = Utf8ToGbk(utf8 ? utf8 : "");
                    g_free(utf8);
                    g_object_unref(value);
                }
                if (error) g_error_free(error);
                (*owned)(std::move(text));
            },
            new DisplayAnswer<std::string>(std::move(answer)));
    });
}

// The script works on a clone, so the page on display keeps its own declarations. Old charset tags
// are removed before the new one is put first in the head, or the new one would be removed too.
// Evaluate returns the text in GBK, which matches that tag.
bool WebKitHtmlControl::SaveAs(const CString& path) {
    // The page's own charset declarations give way to GBK, which the file
    // is written in.
    const std::optional<std::string> html = Evaluate(
        "(() => { const root = document.documentElement.cloneNode(true);"
        " root.querySelectorAll('meta').forEach(m => { if (m.hasAttribute('charset') ||"
        " /content-type/i.test(m.getAttribute('http-equiv') || '')) m.remove(); });"
        " let head = root.querySelector('head'); if (!head) { head = document.createElement('head'); "
        "root.prepend(head); }"
        " const meta = document.createElement('meta'); meta.setAttribute('http-equiv', 'Content-Type');"
        " meta.setAttribute('content', 'text/html; charset=gbk'); head.prepend(meta); return root.outerHTML; })()");
    // If the script gave no answer, the file is left untouched.
    return html && ReplaceFileContents(path.str(), *html);
}

bool WebKitHtmlControl::Print(const CString& output) {
    const std::filesystem::path file = output.IsEmpty() ? std::filesystem::path() : HostPathOrFail(output.str());
    // A target file is required; an empty output prints nothing and returns false.
    if (file.empty()) return false;
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    const std::string target = uri ? uri : "";
    g_free(uri);
    const auto printed = WaitForDisplay<bool>(link_, [target](WebKitWebView* view, DisplayAnswer<bool> answer) {
        GtkPrintSettings* settings = gtk_print_settings_new();
        gtk_print_settings_set_printer(settings, "Print to File");
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, target.c_str());
        WebKitPrintOperation* operation = webkit_print_operation_new(view);
        webkit_print_operation_set_print_settings(operation, settings);
        g_object_unref(settings);
        auto* owned = new DisplayAnswer<bool>(std::move(answer));
        // After "failed" the engine also emits "finished", so this handler answers and frees
        // nothing. The true that follows is ignored, as the first answer counts.
        g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError*, gpointer data) {
                             (*static_cast<DisplayAnswer<bool>*>(data))(false);
                         }),
                         owned);
        g_signal_connect_data(
            operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* done, gpointer data) {
                (*static_cast<DisplayAnswer<bool>*>(data))(true);
                // Drops the reference from webkit_print_operation_new, which had to last while
                // printing ran. When the operation goes, its handlers are disconnected and the
                // destroy callback deletes the answer.
                g_object_unref(done);
            }),
            owned, [](gpointer data, GClosure*) { delete static_cast<DisplayAnswer<bool>*>(data); }, GConnectFlags(0));
        webkit_print_operation_print(operation);
    });
    // The engine's word alone is not enough; the file must also exist. A wait that runs out counts
    // as a failure.
    return printed.value_or(false) && std::filesystem::exists(file);
}

std::vector<HtmlLink> WebKitHtmlControl::Links() const {
    const std::optional<std::string> joined = Evaluate(
        "Array.from(document.querySelectorAll('a[href]'), a => a.getAttribute('href') + '\\u0001' + a.textContent)"
        ".join('\\u0002')");
    std::vector<HtmlLink> links;
    if (!joined || joined->empty()) return links;
    std::size_t begin = 0;
    while (begin <= joined->size()) {
        std::size_t end = joined->find('\x02', begin);
        if (end == std::string::npos) end = joined->size();
        const std::string item = joined->substr(begin, end - begin);
        const std::size_t split = item.find('\x01');
        links.push_back({CString(item.substr(0, split)),
                         CString(split == std::string::npos ? std::string() : item.substr(split + 1))});
        begin = end + 1;
    }
    return links;
}

bool WebKitHtmlControl::ClickLink(std::size_t index) {
    // Uses the same selector as Links, so an index into that list means the same link while the
    // page is unchanged. True says the link was there and clicked; the navigation it starts is
    // still put to the host.
    const auto clicked = Evaluate("(() => { const a = document.querySelectorAll('a[href]')[" + std::to_string(index) +
                                  "]; if (!a) return false; a.click(); return true; })()");
    return clicked && *clicked == "true";
}

CString WebKitHtmlControl::Text() const {
    return CString(Evaluate("document.body ? document.body.innerText : ''").value_or(std::string()));
}

bool WebKitHtmlControl::FindText(const CString& text) const {
    if (text.IsEmpty()) return false;
    // Both sides are lowercased, so the search ignores case. It tells whether the text occurs and
    // does not select it or scroll to it.
    const auto found = Evaluate("(document.body ? document.body.innerText : '').toLowerCase().includes(" +
                                detail::WebKitHtmlDom::Literal(text.str()) + ".toLowerCase())");
    return found && *found == "true";
}

void WebKitHtmlControl::SetZoom(int level) {
    // The level is an index into kHtmlZoomFactors, so it is clamped to the table before use: -3
    // becomes 0, and a level past the end becomes the last one. It is kept even when there is no
    // view to apply it to.
    zoom_ = std::clamp(level, 0, detail::kHtmlZoomLevels - 1);
    if (!link_) return;
    OnDisplayThread([link = link_, zoom = detail::kHtmlZoomFactors[zoom_]] {
        if (link->view) webkit_web_view_set_zoom_level(link->view, zoom);
    });
}

CString WebKitHtmlControl::DocumentHtml() const {
    return CString(Evaluate("document.documentElement.outerHTML").value_or(std::string()));
}

void WebKitHtmlControl::SetEditable(bool editable) {
    // Kept on this side as well, so ExecCommand and QueryCommandEnabled can test it without asking
    // the display thread.
    editable_ = editable;
    if (!link_) return;
    OnDisplayThread([link = link_, editable] {
        if (link->view) webkit_web_view_set_editable(link->view, editable);
    });
}

bool WebKitHtmlControl::SelectText(const CString& text) {
    // Walks the text nodes in document order and selects the first exact match, with case counted.
    // A match must lie within one node, so text that runs across a tag, as in "ab<b>cd</b>", is
    // not found as "abcd".
    const auto selected = Evaluate(
        "(() => { const wanted = " + detail::WebKitHtmlDom::Literal(text.str()) +
        "; const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
        " for (let node = walker.nextNode(); node; node = walker.nextNode()) {"
        " const at = node.data.indexOf(wanted); if (at < 0) continue;"
        " const range = document.createRange(); range.setStart(node, at); range.setEnd(node, at + wanted.length);"
        " const selection = window.getSelection(); selection.removeAllRanges(); selection.addRange(range);"
        " return true; } return false; })()");
    return selected && *selected == "true";
}

bool WebKitHtmlControl::ExecCommand(const CString& command, const CString& value) {
    // The clipboard and the history of changes go through the engine's
    // editor: a script may not reach them.
    static constexpr struct {
        const char* name;
        const char* command;
    } kEditorCommands[] = {{"copy", WEBKIT_EDITING_COMMAND_COPY},
                           {"cut", WEBKIT_EDITING_COMMAND_CUT},
                           {"paste", WEBKIT_EDITING_COMMAND_PASTE},
                           {"undo", WEBKIT_EDITING_COMMAND_UNDO},
                           {"redo", WEBKIT_EDITING_COMMAND_REDO}};
    // Lowercased so that "Copy" and "COPY" find the same entry.
    const std::string name = detail::XmlLower(command.str());
    for (const auto& editor : kEditorCommands) {
        if (name != editor.name) continue;
        // Copying is allowed on a page that is only being read; the other four change the document
        // or need its editor, and so require editing to be on. QueryCommandEnabled waits for the
        // page's answer before the command is sent.
        if (!link_ || (!editable_ && name != "copy") || !QueryCommandEnabled(command)) return false;
        OnDisplayThread([link = link_, editing = editor.command] {
            if (link->view) webkit_web_view_execute_editing_command(link->view, editing);
        });
        // Means the command was sent to the view; its outcome is not waited for.
        return true;
    }
    // The remaining commands go to the page's document.execCommand and require editing to be on.
    if (!editable_) return false;
    const auto done = Evaluate("document.execCommand(" + detail::WebKitHtmlDom::Literal(command.str()) + ", false, " +
                               detail::WebKitHtmlDom::Literal(value.str()) + ")");
    return done && *done == "true";
}

bool WebKitHtmlControl::QueryCommandState(const CString& command) {
    return Evaluate("document.queryCommandState(" + detail::WebKitHtmlDom::Literal(command.str()) + ")").value_or("") ==
           "true";
}

bool WebKitHtmlControl::QueryCommandEnabled(const CString& command) {
    const std::string name = detail::XmlLower(command.str());
    // Copying needs a selection, not a user's gesture.
    if (name == "copy" || name == "cut") {
        const bool selected = Evaluate("!getSelection().isCollapsed").value_or("") == "true";
        // Cutting changes the page, so besides a selection it needs editing to be on.
        return selected && (name == "copy" || editable_);
    }
    // With editing off the answer is false at once, without a script and its wait.
    return editable_ && Evaluate("document.queryCommandEnabled(" + detail::WebKitHtmlDom::Literal(command.str()) + ")")
                                .value_or("") == "true";
}

CString WebKitHtmlControl::QueryCommandValue(const CString& command) {
    return CString(
        Evaluate("document.queryCommandValue(" + detail::WebKitHtmlDom::Literal(command.str()) + ")").value_or(""));
}

void WebKitHtmlControl::Focus() {
    if (window_) SetFocus(window_);
}

bool WebKitHtmlControl::FocusInTextInput() const {
    // Tested first, so the script and its wait are spent just when the keyboard focus is in this
    // window.
    if (GetFocus() != window_) return false;
    const auto typing = Evaluate(
        "(() => { const e = document.activeElement; if (!e) return false;"
        " if (e.isContentEditable || e.tagName === 'TEXTAREA') return true;"
        " return e.tagName === 'INPUT' && ['text', 'password', 'search', 'email', 'url', 'tel', 'number']"
        ".includes(e.type); })()");
    return typing && *typing == "true";
}

}  // namespace plat

bool JsInstallWebKitHtml() { return plat::WebKitHtmlControl::InstallForDesktop(); }
