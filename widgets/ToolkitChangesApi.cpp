#include "widgets/ToolkitChangesApi.h"

#include "messages/RegisteredMessages.h"
#include "platform/afx/CDockBar.h"
#include "platform/afx/CExtButton.h"
#include "platform/afx/MenuCommandDeliveryApi.h"
#include "platform/base/CRect.h"
#include "platform/win/MessageApi.h"
#include "widgets/SkinImageApi.h"

namespace {

MenuCommandRecord& SharedMenuCommand() {
    static MenuCommandRecord record;
    return record;
}

void AnnounceMenuCommand(HWND target, UINT id, LPCSTR text) {
    MenuCommandRecord& record = SharedMenuCommand();
    record.id = static_cast<int>(id);
    record.text = text;
    PostMessage(target, g_msgAllMenu, id, reinterpret_cast<LPARAM>(&record));
}

// A push button wears the skin's picture named after its caption instead
// of the caption; the caption shows when the skin has none.
bool DrawButtonSkin(CDC& dc, const CRect& face, const CString& caption, BOOL bTransparent) {
    const CString name = SkinButtonImageName(caption, bTransparent != FALSE);
    return DrawSkinBitmap(&dc, face.left, face.top, face.Width(), face.Height(), name, kBarSkinFace);
}

}  // namespace

// The skin's picture over a dock site; the toolkit's own background
// without it.
bool DrawDockSkin(CDC& dc, const CRect& rect) {
    return DrawSkinBitmap(&dc, rect.left, rect.top, rect.Width(), rect.Height(), "menu_back.bmp", kBarSkinFace);
}

void InstallToolkitChanges() {
    SetMenuCommandAnnouncer(&AnnounceMenuCommand);
    CDockBar::SetBackgroundHook(&DrawDockSkin);
    CExtButton::SetCaptionPainter(&DrawButtonSkin);
}
