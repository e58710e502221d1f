/*
 * Builds a small GBK page from an address, escaped so that its markup characters show as text, and
 * a code.
 */
#include "platform/html/detail/HtmlErrorPage.h"

#include <cstdio>

#include "platform/html/detail/HtmlXml.h"

namespace plat::detail {

std::string HtmlErrorPage(std::string_view url, long code) {
    char number[16];
    // 404 prints as it is; 4096 prints as 0x00001000.
    std::snprintf(number, sizeof number, code >= 0 && code < 1000 ? "%ld" : "0x%08lX", code);
    return "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=gbk\">"
           "<title>无法显示网页</title></head><body><h3>无法显示网页</h3><p>" +
           HtmlEscaped(url) + "</p><p>错误代码：" + number + "</p></body></html>";
}

}  // namespace plat::detail
