/*
 * Translates between page type ids and system page names through one constant table, and turns a
 * view class name into its run-time class through the page kind registry. The table is searched
 * from the front, and its order is also the numbering of the list that IsSystemPageName writes.
 */
#include "shell/PageTypeApi.h"

#include <array>

#include "platform/core/CRuntimeClass.h"
#include "shell/PageEntry.h"
#include "shell/PageKindApi.h"

namespace {

// The count must match the entries: too many do not compile, and too few leave zeroed entries with
// a null name that the lookups would compare.
constexpr std::array<PageTypeName, 17> kSystemPageTypes{{
    {kPageTypeQuote, "技术分析"},
    {kPageTypeReport, "动态显示牌"},
    {kPageTypeMulti, "多图组合"},
    {kPageTypeMainMenu, "主菜单"},
    {kPageTypeInfo, "资料浏览"},
    {kPageTypeBrowser, "浏览器"},
    {kPageTypeSpecial, "特色资料浏览"},
    {kPageTypeDetail, "明细表"},
    {kPageTypeReportAnalysis, "报表分析"},
    {kPageTypeFinanceAnalysis, "财务分析"},
    {kPageTypeSearch, "数据搜索页面"},
    {kPageTypeSplit, "拆分页面"},
    {kPageTypeFinanceGraph, "财务图示"},
    {kPageTypeCompare, "两股对比"},
    {kPageTypeInfoTree, "信息树浏览"},
    {kPageTypeNewSplit, "新拆分框架"},
    {kPageTypeBlockHot, "板块热点追踪"},
}};

const PageTypeName* FindSystemPage(const CString& name) {
    for (const PageTypeName& page : kSystemPageTypes) {
        if (name.CompareNoCase(page.name) == 0) return &page;
    }
    return nullptr;
}

}  // namespace

std::span<const PageTypeName> SystemPageTypes() { return kSystemPageTypes; }

int PageTypeIdFromName(LPCTSTR name) {
    CString bare(name);
    // Only the part from the last dot on is cut, so "a.b.c" becomes "a.b".
    const int dot = bare.ReverseFind('.');
    if (dot >= 0) bare = bare.Left(dot);
    const PageTypeName* page = FindSystemPage(bare);
    // No entry has the id 0, so 0 can mean "not found". Callers must not test the sign instead, as
    // kPageTypeQuote is -1.
    return page ? page->id : 0;
}

CString PageTypeNameFromId(int id) {
    for (const PageTypeName& page : kSystemPageTypes) {
        if (page.id == id) return page.name;
    }
    return CString();
}

int IsSystemPageName(LPCTSTR name, CString* list) {
    // The list replaces the caller's text and is filled whether or not the name is found.
    if (list) {
        *list = "以下为系统页面名称:\r\n";
        int number = 0;
        for (const PageTypeName& page : kSystemPageTypes) {
            CString line;
            line.Format("   (%2i)、%s\r\n", ++number, page.name);
            *list += line;
        }
    }
    // Unlike in PageTypeIdFromName, no extension is cut here, so a system page name followed by
    // one gives 0.
    return FindSystemPage(CString(name)) ? 1 : 0;
}

int IsSystemPageName(const PageEntry& entry) { return IsSystemPageName(entry.name); }

CRuntimeClass* ViewClassFromName(LPCTSTR className) {
    const PageKind* kind = className ? PageKinds::Instance().FindNamed(className) : nullptr;
    // Being registered is not enough: the kind must also be marked as one that page files may
    // name.
    return kind && kind->namedInPageFiles ? CRuntimeClass::FromName(className) : nullptr;
}
