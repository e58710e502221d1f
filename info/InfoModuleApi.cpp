/*
 * Answers the module message a frame receives and sends the favourites messages to a target
 * window. A request either looks up the information page or updates the favourites file and the
 * information tree, depending on the operation id and data kind. Requests travel as a pointer to
 * an InfoModuleOperation, so sender and receiver must share the process and the message must be
 * sent, not posted.
 */
#include "info/InfoModuleApi.h"

#include <cstring>

#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "foundation/PageWord.h"
#include "info/CDlgToolBarInfoTree.h"
#include "info/CNewsTreeCtrl.h"
#include "info/CViewInfo.h"
#include "info/InfoModuleOperation.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"

namespace {

constexpr char kModuleFavouritesFile[] = "最近收藏.fav";
constexpr char kModuleFavouritesGroup[] = "我的收藏";
// Looks up only windows that already have a lasting CWnd object; for others the null passes
// through the cast and the answer is null.
CViewInfo* InfoPageOf(HWND window) { return dynamic_cast<CViewInfo*>(CWnd::FromHandlePermanent(window)); }

// Callback of EnumChildWindows: TRUE goes on to the next window, FALSE stops at the first page
// found. The LPARAM carries the address of the caller's pointer.
BOOL FindInfoPage(HWND window, LPARAM found) {
    CViewInfo* page = InfoPageOf(window);
    if (page == nullptr) return TRUE;
    *reinterpret_cast<CViewInfo**>(found) = page;
    return FALSE;
}

CViewInfo* FrameInfoPage(CWnd* frame, std::uint32_t requestCode) {
    CViewInfo* page = nullptr;
    // Also visits nested descendants, so the page need not be a direct child of the frame. The
    // pointer stays null when none matches.
    EnumChildWindows(frame->m_hWnd, &FindInfoPage, reinterpret_cast<LPARAM>(&page));
    // Only a title to show is worth opening a page for.
    if (page != nullptr || requestCode != InfoModuleOperation::kShowTitleRequest) return page;
    PageFrame* opened = FindOpenPageView(static_cast<int>(pageword::kCompanyInfo), TRUE);
    // The active view may be of another class; the cast then gives null.
    return opened != nullptr ? dynamic_cast<CViewInfo*>(opened->GetActivePageView()) : nullptr;
}

// Adds the record to the favourites file first, then enters that file in the tree under its group.
void StoreFavourite(const InfoFavRecord& favourite) {
    const CString file = GetFavoritesFolder(nullptr) + kModuleFavouritesFile;
    const InfoPathFields entry = PathFieldsOf(favourite);
    AddToFavorites(&favourite.record, &favourite.code, entry.keyFormat, entry.provider, entry.pathKey, entry.pathFile,
                   file);
    AddToMyInfoTree(kModuleFavouritesGroup, InfoFileTitle(kModuleFavouritesFile), CNewsTreeCtrl::kRecordFile, file,
                    FALSE);
}

// Whether the file exists now decides between listing and removing, so a sender must create or
// delete it before sending the message.
void ListTreeItem(const InfoTreeItem& item) {
    if (plat::PathExists(item.path.GetString())) {
        AddToMyInfoTree(item.folder, item.title, item.kind, item.path, FALSE);
    } else {
        RemoveFromMyInfoTree(item.folder, item.title);
    }
}

}  // namespace

// The page request answers with the page's pointer as the result, 0 when there is none; the
// favourites operations answer 0 whatever happened.
LRESULT AnswerInfoModuleOperation(CWnd* frame, WPARAM wParam, LPARAM lParam) {
    const auto* operation = reinterpret_cast<const InfoModuleOperation*>(lParam);
    if (frame == nullptr || wParam != 0 || operation == nullptr) return 0;
    if (operation->operation == InfoModuleOperation::kInfoPage) {
        return reinterpret_cast<LRESULT>(FrameInfoPage(frame, operation->argument));
    }
    if (operation->operation != InfoModuleOperation::kFavouritesAdd || operation->data == nullptr) return 0;
    // The data pointer is untyped and dataKind alone chooses the cast, so a sender must keep the
    // two in step.
    if (operation->dataKind == InfoModuleOperation::kFavouriteData) {
        StoreFavourite(*static_cast<const InfoFavRecord*>(operation->data));
    } else if (operation->dataKind == InfoModuleOperation::kTreeItemData) {
        ListTreeItem(*static_cast<const InfoTreeItem*>(operation->data));
    }
    return 0;
}

// Sends the same data three times, once per operation id. AnswerInfoModuleOperation touches the
// file or tree only for kFavouritesAdd.
void SendFavouritesOperations(CWnd* target, HWND sender, std::uint32_t dataKind, const void* data) {
    if (target == nullptr) return;
    for (const std::uint32_t id : {InfoModuleOperation::kFavouritesAdd, InfoModuleOperation::kFavouritesStore,
                                   InfoModuleOperation::kFavouritesShow}) {
        InfoModuleOperation operation{sender, InfoModuleOperation::kFavouritesKind, id, 1, g_msgInfoModuleOperate,
                                      dataKind, data};
        // SendMessage returns after the target has handled the message, which keeps the local
        // operation valid for the receiver. A receiver must not keep the pointer.
        target->SendMessage(g_msgInfoModuleOperate, 0, reinterpret_cast<LPARAM>(&operation));
    }
}
