/*
 * Creates a view object from its run-time class and then its child window; null comes back when
 * either step fails, without saying which.
 */
#include "platform/afx/detail/ObjectFactory.h"

#include "platform/afx/CWnd.h"

namespace plat::detail {

CWnd* ObjectFactory::MakeView(const CRuntimeClass* viewClass, CWnd* parent, UINT id, const RECT& rect,
                              CCreateContext* context) {
    CWnd* view = Make<CWnd>(viewClass);
    if (!view) return nullptr;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id, context)) return nullptr;
    return view;
}

}  // namespace plat::detail
