#pragma once
// The HTML view without a browser engine, for tests and snapshots: local
// files, built-in pages, "about:blank" and HTML strings load into a parsed
// document on which navigation, events, links, forms and editing commands
// work; http and https pages come through the HTTP client. It draws the
// page's text at its zoom, links underlined, fields framed; Tab and
// Shift+Tab move the focus between links and fields, Enter acts on the
// focused one, typed characters go into a focused text field.

#include <memory>
#include <string>
#include <vector>

#include "platform/html/HtmlControl.h"
#include "platform/html/detail/HeadlessHtmlDom.h"
#include "platform/html/detail/HtmlCommandStates.h"
#include "platform/html/detail/HtmlDocument.h"
#include "platform/html/detail/HtmlPageFields.h"

typedef struct _xmlNode xmlNode;

namespace plat {

struct HttpResult;

class HeadlessHtmlControl final : public HtmlControl {
public:
    HeadlessHtmlControl(HWND parent, const RECT& rect, UINT id, HtmlEvents& events);
    ~HeadlessHtmlControl() override;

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
    bool Busy() const override { return transfer_ != 0; }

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

    HtmlDom& Dom() override { return dom_; }

    void SetEditable(bool editable) override { editable_ = editable; }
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
    // A stretch of one line of the drawn page, and the link or field it
    // shows (null: none).
    struct DrawnPiece {
        RECT rect;
        std::string text;
        const xmlNode* field;
    };

    // Where a load that waits for the network goes in the history.
    struct PendingLoad {
        std::string url;
        std::size_t entry = 0;
        bool push = false;
    };

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC hdc);
    std::vector<DrawnPiece> LayOut(HDC hdc, int width, int margin) const;
    HFONT ZoomedFont(int pixelsPerInch) const;
    void DrawPiece(HDC hdc, const DrawnPiece& piece, const std::vector<detail::HtmlField>& fields, int shift) const;
    void Redraw() const;
    const DrawnPiece* PieceAt(POINT point) const;
    void MouseMoved(POINT point);
    void Pressed(POINT point);
    void KeyDown(int vk);
    void Typed(char c);

    // The host agreed: loads `url` into the history at `entry`.
    bool Load(const HtmlNavigation& navigation, std::size_t entry, bool push);
    void Fetch(const HtmlNavigation& navigation, PendingLoad pending);
    void Fetched(const PendingLoad& pending, const HttpResult& result);
    // Tells the host; unless it cancels, shows `page` (when given) for the
    // address.
    void Failed(const PendingLoad& pending, long code, const std::string* page);
    void Commit(const PendingLoad& pending, std::string_view bytes, const std::string& encoding = {});
    void Show(const std::string& url, std::string_view bytes, const std::string& encoding = {});
    bool GoTo(std::size_t entry);
    void ReplaceDocument(std::string_view bytes, const std::string& encoding = {});

    // What a click or Enter does to a link or field.
    bool Activate(const xmlNode* field);
    bool Submit(const xmlNode* field);
    // A navigation the page starts: in this view, or in a new window when
    // it names another one.
    bool Follow(HtmlNavigation navigation);
    void MoveFocus(int step);
    void SetStatusText(const std::string& text);

    HtmlEvents& events_;
    HWND window_;
    detail::HtmlDocument page_;
    detail::HeadlessHtmlDom dom_;
    std::string url_;
    // Snapshots of the page before each change by a command, and after
    // each undo.
    std::vector<std::string> undo_;
    std::vector<std::string> redo_;
    std::vector<std::string> history_;
    std::vector<DrawnPiece> drawn_;
    std::size_t current_ = 0;  // index into history_ when not empty
    detail::HtmlCommandStates commandStates_;
    DWORD transfer_ = 0;    // the web page on its way (0: none)
    unsigned fetches_ = 0;  // counts fetches started and stopped
    xmlNode* focused_ = nullptr;
    std::string statusText_;
    char leadByte_ = 0;  // the first half of a double-byte character typed
    int zoom_ = 2;
    bool editable_ = false;
};

}  // namespace plat
