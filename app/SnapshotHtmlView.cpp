/*
 * Hosts an HTML control over the whole client area of a plain window and loads a fixed page into
 * it. The page must be loaded and the control focused before the Tab key is sent, or there would
 * be no link for the key to reach.
 */
#include "app/SnapshotHtmlView.h"

#include "app/SnapshotWindowApi.h"
#include "platform/html/HtmlControl.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

constexpr char kHtmlViewClass[] = "JolenStarHtmlView";

constexpr char kSnapshotPage[] =
    "<html><head><title>资讯首页</title></head><body>"
    "<p><b>今日要闻</b></p>"
    "<p>沪深两市早盘小幅高开，成交量较上一交易日有所放大。</p>"
    "<p><a href=\"news1.htm\">央行公开市场操作</a> <a href=\"news2.htm\">上市公司公告摘要</a></p>"
    "<form action=\"search.htm\"><p>检索：<input name=q value=\"600000\"> <input type=submit value=\"查询\"></p></form>"
    "</body></html>";

}  // namespace

SnapshotHtmlView::SnapshotHtmlView() {
    window_ = CreateSnapshotWindow(kHtmlViewClass, "资讯", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 420, 240);
    if (!window_) return;
    RECT client{};
    GetClientRect(window_, &client);
    view_ = plat::HtmlControl::Create(window_, client, 10163, events_);
    view_->LoadHtml(kSnapshotPage);
    // The focus on the first link, as Tab puts it there.
    view_->Focus();
    SendMessage(view_->Window(), WM_KEYDOWN, VK_TAB, 0);
}

// The view was created on window_, so it is released while that window still exists. events_ is
// declared before view_ and outlives it too.
SnapshotHtmlView::~SnapshotHtmlView() {
    view_.reset();
    if (window_) DestroyWindow(window_);
}
