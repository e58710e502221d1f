/*
 * Turns a compile error into one line of text for the user. The error's code picks a format from a
 * table, the error's own text fills it in shortened form, and a position goes in front when the
 * error has one. A code the table does not hold still gets a general message with its number.
 */
#include "outside/compman/detail/CompileErrorText.h"

#include "formula/CompileError.h"
#include "platform/base/GbkText.h"

namespace compman {
namespace {

struct CompileErrorMessage {
    // At most one %s: a single string is passed for each entry, and formats without a conversion
    // simply ignore it.
    int code;
    // A printf format taking the error's text.
    const char* format;
};

constexpr CompileErrorMessage kCompileErrorMessages[] = {
    {-1010, "未知的名称 %s"},
    {-1012, "%s"},
    {-1013, "语句后面有多余的内容 %s"},
    {-1014, "运算符 %s 右边缺少运算对象"},
    {-1015, "运算符 %s 右边缺少运算对象"},
    {-1016, "运算符 %s 右边缺少运算对象"},
    {-1017, "运算符 %s 右边缺少运算对象"},
    {-1018, "运算符 %s 右边缺少运算对象"},
    {-1021, "括号 %s 没有配对的右括号"},
    {-1023, "绝对值符号 %s 没有配对"},
    {-1024, "比较运算右边缺少运算对象"},
    {-1025, "逗号后面缺少参数"},
    {-1026, "逻辑或右边缺少运算对象"},
    {-1027, "逻辑与右边缺少运算对象"},
    {-1028, "%s 后面缺少表达式"},
    {-1029, "%s 后面缺少表达式"},
    {-1030, "%s 后面缺少运算对象"},
    {-1031, "%s 重复定义"},
    {-1033, "注释没有结束"},
    {-1034, "无法识别的内容 %s"},
    {-1036, "引号没有配对"},
    {-1037, "公式引用错误 %s"},
    {-1038, "不是周期名称 %s"},
};

// The first bytes of a text, not splitting a character, with "..." when cut.
CString ShortErrorText(const CString& text) {
    // Counted in bytes, so eight two-byte characters fit. After 15 single-byte letters a two-byte
    // character would reach 17, so the cut falls at 15 and "..." follows.
    constexpr std::size_t kShown = 16;
    const std::string_view bytes = text.str();
    std::size_t end = 0;
    while (end < bytes.size() && end + plat::GbkCharLength(bytes, end) <= kShown) end += plat::GbkCharLength(bytes, end);
    return end < bytes.size() ? CString(bytes.substr(0, end)) + "..." : text;
}

}  // namespace

CString DescribeCompileError(const CompileError& error) {
    CString message;
    message.Format("公式错误(%d)", error.code);
    for (const CompileErrorMessage& known : kCompileErrorMessages) {
        if (known.code == error.code) message.Format(known.format, ShortErrorText(error.text).GetString());
    }
    // With an empty error text a format such as that of -1010 ends in a blank, which goes here.
    message.Trim();
    // A negative start means no position; start 0 is reported as character 1.
    if (error.start < 0) return message;
    CString where;
    where.Format("第%d个字符处: ", error.start + 1);
    return where + message;
}

}  // namespace compman
