/*
 * Makes the menu fonts from the desktop's menu font with only the weight changed, each on first
 * use; all callers share the handles, so none may delete them.
 */
#include "platform/afx/detail/MenuFont.h"

#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/SystemParametersApi.h"

namespace plat::detail {
namespace {

HFONT MakeMenuFont(LONG weight) {
    LOGFONT description = NonClientMetrics().lfMenuFont;
    description.lfWeight = weight;
    return CreateFontIndirect(&description);
}

}  // namespace

HFONT MenuFont::Normal() {
    static const HFONT font = MakeMenuFont(FW_NORMAL);
    return font;
}

HFONT MenuFont::Bold() {
    static const HFONT font = MakeMenuFont(FW_BOLD);
    return font;
}

}  // namespace plat::detail
