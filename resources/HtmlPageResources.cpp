// The program's built-in HTML pages, registered at start-up.

#include "platform/html/HtmlResources.h"

namespace {

// The add-account page: its form sends "ZelAddUsrCommand" with the
// account's fields, which the page view turns into the account request.
constexpr char kAddAccountPage[] =
    "<html><head><title>添加账户</title></head><body>"
    "<form method=\"get\">"
    "<input type=\"hidden\" name=\"ZelAddUsrCommand\" value=\"1\">"
    "<p>用户名：<input name=\"user\" maxlength=\"16\"></p>"
    "<p>密码：<input type=\"password\" name=\"password\" maxlength=\"16\"></p>"
    "<p>连接数：<input name=\"limit\" value=\"1\"></p>"
    "<p>超时(分钟)：<input name=\"overtime\" value=\"5\"></p>"
    "<p>备注：<input name=\"comment\" maxlength=\"128\"></p>"
    "<p><input type=\"submit\" value=\"添加\"></p>"
    "</form></body></html>";

const bool g_htmlPagesRegistered = [] {
    plat::HtmlResources::Register(10045, kAddAccountPage);
    return true;
}();

}  // namespace
