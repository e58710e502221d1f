#pragma once
// What the right-hand index panels share: their title and type bits, how
// they own their tables, the widened caption that opens the multi-stock
// page and the cursor over it.

#include <memory>
#include <vector>

#include "chart/core/CKxView.h"
#include "platform/base/CRect.h"

class CKxBase;

inline constexpr char kIndexPanelTitle[] = "[大盘-右小图基本信息]";
inline constexpr BYTE kIndexPanelTypes = 24;

// The object joins the owner's figures with the view; the object.
template <class Object>
Object* AdoptPanelObject(std::vector<std::unique_ptr<CKxBase>>& figures, Object* object, CKxView* view) {
    figures.emplace_back(object);
    object->SetView(view);
    if (view != nullptr) view->AddObject(object);
    return object;
}

// The rectangle widened 10 pixels to the left.
CRect WidenedForClick(const CRect& rect);
// Asks the main data object for the multi-stock page.
void OpenMultiStockPage(CKxView* view);
// The program's link cursor of the caption.
void SetPanelLinkCursor();
// The mouse in the view window's client coordinates.
CPoint ViewMousePoint(CKxView* view);
