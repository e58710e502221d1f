#pragma once
// Page kinds: what a page view class is to the page templates and to the
// child frame that shows it. Each view class registers its kind with one
// line in its source, beside IMPLEMENT_DYNCREATE:
//
//   REGISTER_PAGE_KIND(CViewReport, .frameType = kPageTypeReport, .menuBar = 26019, .popupMenu = 26019,
//                      .templates = {kPageTypeReport}, .namedInPageFiles = true);
//
// The page types themselves, with their system page names, are those of
// PageTypeApi.h. A test double registers a kind under its own class name
// (KindRegistry.h).

#include <vector>

#include "foundation/KindRegistry.h"
#include "platform/base/WinTypes.h"
#include "shell/PageTypeApi.h"

struct CRuntimeClass;

struct PageKind {
    LPCTSTR className = nullptr;
    // The page type of a child frame that shows a view of the class (or
    // of a class derived from it, the most derived kind winning).
    int frameType = kPageTypeQuote;
    UINT menuBar = 0;
    UINT popupMenu = 0;
    // The page types whose templates open this view, in a frame of
    // frameClass (null: the class of the page frame's role).
    std::vector<int> templates{};
    LPCTSTR frameClass = nullptr;
    // The search page: two views stacked in a splitter.
    bool searchPanes = false;
    // One of the view classes a page file may name.
    bool namedInPageFiles = false;
};

using PageKinds = KindRegistry<PageKind>;

#define REGISTER_PAGE_KIND(class_name, ...) \
    static const PageKinds::Registration js_page_kind_##class_name(PageKind{.className = #class_name, __VA_ARGS__})

// The kind of the most derived registered class the view class derives
// from; null when none.
const PageKind* FindPageKindOfView(const CRuntimeClass* viewClass);
// The kind whose template opens the page type; null when none.
const PageKind* FindPageKindOfTemplate(int pageType);
// The page types whose view is not built yet: no kind opens them.
std::vector<int> PageTypesWithoutKind();
