#include "widgets/ToolkitChangesApi.h"

#include "messages/RegisteredMessages.h"
#include "platform/afx/MenuCommandDeliveryApi.h"
#include "platform/win/MessageApi.h"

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

}  // namespace

void InstallToolkitChanges() { SetMenuCommandAnnouncer(&AnnounceMenuCommand); }
