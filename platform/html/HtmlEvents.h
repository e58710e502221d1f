#pragma once
// What an HTML view tells its host, on the host's thread, in this order
// for one navigation: BeforeNavigate (may cancel), NavigateComplete,
// DocumentComplete; TitleChanged whenever the page's title is known or
// changes (a browser engine may tell it after DocumentComplete). URLs and
// texts are GBK.

#include "platform/base/CString.h"

namespace plat {

class HtmlEvents {
public:
    virtual ~HtmlEvents() = default;

    // Every top-level navigation (link click, Navigate, back, forward);
    // setting cancel keeps the current page.
    virtual void BeforeNavigate(const CString& url, bool& cancel) { (void)url, (void)cancel; }
    virtual void NavigateComplete(const CString& url) { (void)url; }
    virtual void TitleChanged(const CString& title) { (void)title; }
    virtual void DocumentComplete(const CString& url) { (void)url; }
    // A navigation that could not load: a refused scheme, a missing file.
    virtual void NavigateError(const CString& url) { (void)url; }
};

}  // namespace plat
