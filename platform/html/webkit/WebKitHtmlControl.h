#pragma once
// The HTML view of a real desktop: a WebKitGTK web view hosted as a
// foreign native child of our window, living on the display thread.
// Calls from the owner's thread go to the display thread; the view's
// events come back to the owner's thread through its window, so the host
// hears them as it would from a window message. Keys and the right button
// reach the page through the view's window (GtkBackend::WidgetInput), so
// the host's pre-translation sees them first. A link click or a form
// the page submits waits, on the display thread, for the host's answer
// to BeforeNavigate. Reading the page (links, text, HTML) runs a script
// and waits for its result.

#include <memory>
#include <optional>
#include <string>

#include "platform/html/HtmlControl.h"
#include "platform/html/detail/HtmlCommandStates.h"
#include "platform/html/webkit/detail/WebKitHtmlDom.h"

namespace plat {

class GtkBackend;

namespace detail {
struct WebKitViewLink;
}

class WebKitHtmlControl final : public HtmlControl {
public:
    WebKitHtmlControl(HWND parent, const RECT& rect, UINT id, HtmlEvents& events);
    ~WebKitHtmlControl() override;

    // Installs this backend's factory when a desktop display is in use.
    static bool InstallForDesktop();

    HWND Window() const override { return window_; }

    using HtmlControl::Navigate;
    bool Navigate(const HtmlNavigation& navigation) override;
    void LoadHtml(const CString& html) override;
    bool GoBack() override;
    bool GoForward() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void Refresh() override;
    void Stop() override;
    bool Busy() const override;

    CString Url() const override;
    CString Title() const override;
    std::vector<HtmlLink> Links() const override;
    bool ClickLink(std::size_t index) override;

    CString Text() const override;
    bool FindText(const CString& text) const override;

    void SetZoom(int level) override;
    int Zoom() const override { return zoom_; }

    CString DocumentHtml() const override;
    void SetDocumentHtml(const CString& html) override;

    HtmlDom& Dom() override { return dom_; }

    void SetEditable(bool editable) override;
    bool Editable() const override { return editable_; }
    bool SelectText(const CString& text) override;
    bool ExecCommand(const CString& command, const CString& value) override;
    bool QueryCommandState(const CString& command) override;
    bool QueryCommandEnabled(const CString& command) override;
    CString QueryCommandValue(const CString& command) override;

    void Focus() override;
    bool FocusInTextInput() const override;

    bool SaveAs(const CString& path) override;
    bool Print(const CString& output) override;

private:
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static unsigned HeldModifiers();
    void DeliverEvents();
    void PassKey(int vk, bool down);
    void PassCharacter(char c);
    void PassRightButton(UINT message, POINT client);
    void ReportError(const std::string& url, long code, bool errorPage);
    // Runs the script in the page and waits for its result as text (GBK);
    // nullopt when it failed.
    std::optional<std::string> Evaluate(const std::string& script) const;
    bool AskAndGo(const std::string& url, int step);

    HtmlEvents& events_;
    detail::WebKitHtmlDom dom_;
    HWND window_;
    std::shared_ptr<GtkBackend> backend_;
    std::shared_ptr<detail::WebKitViewLink> link_;
    detail::HtmlCommandStates commandStates_;
    int typedKey_ = 0;   // a key held back for the character it types
    char leadByte_ = 0;  // the first half of a double-byte character
    bool rightButtonPassed_ = false;
    int zoom_ = 2;
    bool editable_ = false;
};

}  // namespace plat
