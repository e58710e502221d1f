#pragma once
// The seventeen page types of the terminal, each with its system page name
// (the name of the page a page type opens when no user page stands for
// it), and the view classes that page files may name.

#include <span>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct CRuntimeClass;
struct PageEntry;

inline constexpr int kPageTypeQuote = -1;              // 技术分析
inline constexpr int kPageTypeReport = 26201;          // 动态显示牌
inline constexpr int kPageTypeMulti = 29856;           // 多图组合
inline constexpr int kPageTypeMainMenu = 30121;        // 主菜单
inline constexpr int kPageTypeInfo = 28491;            // 资料浏览
inline constexpr int kPageTypeBrowser = 28691;         // 浏览器
inline constexpr int kPageTypeSpecial = 26040;         // 特色资料浏览
inline constexpr int kPageTypeDetail = 26023;          // 明细表
inline constexpr int kPageTypeReportAnalysis = 26024;  // 报表分析
inline constexpr int kPageTypeFinanceAnalysis = 26025; // 财务分析
inline constexpr int kPageTypeSearch = 26041;          // 数据搜索页面
inline constexpr int kPageTypeSplit = 26043;           // 拆分页面
inline constexpr int kPageTypeFinanceGraph = 30649;    // 财务图示
inline constexpr int kPageTypeCompare = 29899;         // 两股对比
inline constexpr int kPageTypeInfoTree = 28496;        // 信息树浏览
inline constexpr int kPageTypeNewSplit = 28497;        // 新拆分框架
inline constexpr int kPageTypeBlockHot = 28791;        // 板块热点追踪

struct PageTypeName {
    int id;
    LPCTSTR name;
};

// The page types with their system page names.
std::span<const PageTypeName> SystemPageTypes();

// The page type of a system page name, compared without case after any
// file extension is cut off; 0 for any other name.
int PageTypeIdFromName(LPCTSTR name);
// The system page name of a page type; empty for an unknown type.
CString PageTypeNameFromId(int id);
// 1 when the name is a system page name (compared without case), else 0.
// A list text, when given, receives the numbered list of them.
int IsSystemPageName(LPCTSTR name, CString* list = nullptr);
int IsSystemPageName(const PageEntry& entry);
// The run-time class of one of the view classes a page file may name;
// null for other names and for classes this program does not hold.
CRuntimeClass* ViewClassFromName(LPCTSTR className);
