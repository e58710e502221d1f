#pragma once
// The HTML view without a browser engine, for tests and snapshots: local
// files, "about:blank" and HTML strings load into a parsed document on
// which navigation, events, links and editing commands work. It fetches
// nothing over the network: http and https report a navigation error.

#include <memory>
#include <string>
#include <vector>

#include "platform/html/HtmlControl.h"

namespace plat {

namespace detail {
class HtmlDocument;
}

class HeadlessHtmlControl final : public HtmlControl {
public:
    HeadlessHtmlControl(HWND parent, const RECT& rect, UINT id, HtmlEvents& events);
    ~HeadlessHtmlControl() override;

    HWND Window() const override { return window_; }

    bool Navigate(const CString& url) override;
    void LoadHtml(const CString& html) override;
    bool GoBack() override;
    bool GoForward() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void Refresh() override;
    void Stop() override {}

    CString Url() const override { return CString(url_); }
    CString Title() const override;
    std::vector<HtmlLink> Links() const override;
    bool ClickLink(std::size_t index) override;

    CString Text() const override;
    bool FindText(const CString& text) const override;

    void SetZoom(int level) override;
    int Zoom() const override { return zoom_; }

    CString DocumentHtml() const override;
    void SetDocumentHtml(const CString& html) override;

    void SetEditable(bool editable) override { editable_ = editable; }
    bool Editable() const override { return editable_; }
    bool SelectText(const CString& text) override;
    bool ExecCommand(const CString& command, const CString& value) override;

    void Focus() override;

private:
    // A stretch of one line of the drawn page, and its link (-1: none).
    struct DrawnPiece {
        RECT rect;
        std::string text;
        int link;
    };

    // The window class, registered on first use (null when that failed).
    static const char* ClassName();
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC hdc);
    void LayOut(HDC hdc);
    void ClickAt(POINT point);
    void Redraw() const;

    // Loads `url` after the host agreed; the history moves to `entry`.
    bool Load(const std::string& url, std::size_t entry, bool push);
    void Show(const std::string& url, std::string_view bytes);
    bool GoTo(std::size_t entry);

    HtmlEvents& events_;
    HWND window_;
    std::unique_ptr<detail::HtmlDocument> document_;
    std::string url_;
    std::vector<std::string> history_;
    std::vector<DrawnPiece> drawn_;
    std::size_t current_ = 0;  // index into history_ when not empty
    int zoom_ = 2;
    bool editable_ = false;
};

}  // namespace plat
