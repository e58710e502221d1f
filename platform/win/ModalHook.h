#pragma once
// The hook through which a test answers the program's modal requests
// without a display: a modal dialog (by template id or class), a message
// box, a popup-menu choice or a common dialog. Every modal entry point of
// the framework asks the hook first; an answer ends the request at once
// with that result, a declined request runs as it would for a user.
// Requests may come from any thread.
//
//   plat::ModalHook::Scope answers([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
//       if (request.kind == plat::ModalKind::MessageBox) return IDYES;
//       if (request.kind == plat::ModalKind::PopupMenu) return 29853;  // the command chosen
//       return std::nullopt;
//   });

#include <functional>
#include <optional>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

class CObject;
struct CRuntimeClass;

namespace plat {

enum class ModalKind {
    Dialog,
    PropertySheet,
    MessageBox,
    PopupMenu,
    FileDialog,
    ColorDialog,
    FontDialog,
    FolderDialog,
    PrintDialog,
    PageSetupDialog
};

struct ModalRequest {
    ModalKind kind = ModalKind::Dialog;
    HWND owner;
    // Dialogs and property sheets: the template id and the object, whose
    // members an answer may fill in before it returns.
    UINT templateId = 0;
    CObject* object = nullptr;
    const CRuntimeClass* objectClass = nullptr;
    // Message boxes: text, caption and style (MB_ flags).
    CString text;
    CString caption;
    UINT style = 0;
    // Popup menus: the menu, the tracking flags (TPM_, in style) and the
    // screen point; the answer is the command chosen, 0 for none.
    HMENU menu;
    POINT point;
    // Common dialogs: the caller's record (OPENFILENAME, BROWSEINFO,
    // CHOOSECOLOR, CHOOSEFONT, PRINTDLG, PAGESETUPDLG), which an answer
    // fills in as the user would; the title in caption, the flags in style.
    void* record = nullptr;
};

class ModalHook {
public:
    // Answers a request with its result, or declines it (nullopt).
    using Handler = std::function<std::optional<INT_PTR>(const ModalRequest&)>;

    // Replaces the handler; an empty one removes it.
    static void Install(Handler handler);
    // The installed handler's answer; nullopt without one.
    static std::optional<INT_PTR> Answer(const ModalRequest& request);

    // Installs a handler for its lifetime, then restores the previous one.
    class Scope {
    public:
        explicit Scope(Handler handler);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Handler previous_;
    };

private:
    static Handler Exchange(Handler handler);
};

}  // namespace plat
