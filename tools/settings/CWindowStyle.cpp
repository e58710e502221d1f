/*
 * Reads page styles from an ini file and writes back the hot-key template of the current one. The
 * current style's name is looked up first and then serves as the section name for that style's own
 * values. Without a current style, reads and writes end in FALSE.
 */
#include "tools/settings/CWindowStyle.h"

#include <cstring>
#include <vector>

#include "foundation/PageStyleInfo.h"

namespace {

constexpr char kDefaultPageName[] = "动态显示牌";
constexpr int kDefaultIndexBar = 4096;

}  // namespace

CWindowStyle::CWindowStyle(LPCTSTR path) : m_path(path != nullptr ? path : "") {}

CString CWindowStyle::GetIniPath() { return m_path.IsEmpty() ? GetWindowStyleIniPath() : m_path; }

void CWindowStyle::GetCurrentStyleName(CString& name) { name = ReadString(kPageStyleSection, "当前风格"); }

BOOL CWindowStyle::ReadStyle(LPCTSTR name, PageStyleInfo& info) {
    if (name == nullptr || name[0] == '\0') return FALSE;
    info.styleName = name;
    info.colourTemplate = ReadString(kPageStyleSection, "配色模板");
    info.hotKeyTemplate = ReadString(name, "快键模板");
    info.defaultPage = ReadString(name, "默认页面", kDefaultPageName);
    info.indexBar = static_cast<WORD>(ReadInt(name, "指数条", kDefaultIndexBar));
    // The texts and index bar above are already filled when this returns FALSE.
    if (info.defaultPage.IsEmpty()) return FALSE;
    std::vector<BYTE> stock;
    // A value of another size is ignored, leaving the caller's defaultStock unchanged and keeping
    // the copy within the structure.
    if (ReadBinary(name, "默认股票", stock) && stock.size() == sizeof(StockCode)) {
        std::memcpy(&info.defaultStock, stock.data(), sizeof(StockCode));
    }
    return TRUE;
}

BOOL CWindowStyle::GetDefaultPage(PageStyleInfo& info) {
    CString name;
    GetCurrentStyleName(name);
    return ReadStyle(name, info);
}

BOOL CWindowStyle::SetHotKeyTemplate(const CString& name) {
    CString style;
    GetCurrentStyleName(style);
    return !style.IsEmpty() && WriteString(style, "快键模板", name);
}

CWindowStyle* GetPageStyleTemplates() {
    static CWindowStyle* const styles = new CWindowStyle;
    return styles;
}
