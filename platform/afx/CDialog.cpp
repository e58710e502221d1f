/*
 * Creates dialogs from templates and runs them modeless or modal. Both ways meet in
 * CreateFromTemplate, which ties the new window to this object. A modal run goes from DoModal
 * through RunModalDialog, which guards the owner and the result, to RunModal, which makes the
 * window and loops. EndDialog stops that loop by way of m_bContinueModal and m_nModalResult. A
 * per-thread list records which owner each modal dialog disabled, so nested runs each enable just
 * their own.
 */
#include "platform/afx/CDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CWinThread.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/controls/DialogResources.h"
#include "platform/sys/CException.h"
#include "platform/sys/NoticeLog.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace plat {
namespace {

HWND HandleOrNull(const CWnd* wnd) { return wnd ? wnd->m_hWnd : HWND(); }

UINT IdOfTemplateName(LPCTSTR name) {
    return IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

// The owners this thread's modal dialogs disabled, innermost last.
struct DisabledOwner {
    const CDialog* dialog;
    HWND owner;
};

std::vector<DisabledOwner>& DisabledOwners() {
    thread_local std::vector<DisabledOwner> owners;
    return owners;
}

// Enables the owner the dialog's modal run disabled, once.
void EnableOwnerOf(const CDialog* dialog) {
    auto& owners = DisabledOwners();
    auto it = std::find_if(owners.begin(), owners.end(), [dialog](const DisabledOwner& o) { return o.dialog == dialog; });
    // EndDialog normally enables the owner first and the scope's destructor comes here again; the
    // erased entry makes that second call do nothing.
    if (it == owners.end()) return;
    const HWND owner = it->owner;
    // The entry goes before the window is enabled, because EnableWindow sends messages that may
    // lead back into this list.
    owners.erase(it);
    ::EnableWindow(owner, TRUE);
}

// Disables the owner for a modal run and enables it at the latest when
// the run ends, however it ends.
class OwnerDisabledScope {
public:
    OwnerDisabledScope(const CDialog* dialog, HWND owner) : dialog_(dialog) {
        // An owner that is already disabled, as by an outer modal run, is not recorded, so the end
        // of this run leaves it disabled.
        if (!owner || !::IsWindowEnabled(owner)) return;
        ::EnableWindow(owner, FALSE);
        DisabledOwners().push_back({dialog, owner});
    }
    ~OwnerDisabledScope() { EnableOwnerOf(dialog_); }
    OwnerDisabledScope(const OwnerDisabledScope&) = delete;
    OwnerDisabledScope& operator=(const OwnerDisabledScope&) = delete;

private:
    const CDialog* dialog_;
};

}  // namespace
}  // namespace plat

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate))), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_nIDHelp(plat::IdOfTemplateName(lpszTemplateName)),
      m_pParentWnd(pParentWnd) {}

const plat::DialogTemplate* CDialog::Template() const {
    // A template in memory wins over the resource name.
    if (m_lpDialogTemplate) return m_lpDialogTemplate;
    return m_lpszTemplateName ? plat::DialogResources::Find(m_lpszTemplateName) : nullptr;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    m_nIDHelp = plat::IdOfTemplateName(lpszTemplateName);
    m_pParentWnd = pParentWnd;
    const plat::DialogTemplate* dialog = Template();
    if (!dialog) {
        plat::LogNotice("dialog " + std::to_string(m_nIDHelp) + ": no template");
        return FALSE;
    }
    return CreateFromTemplate(*dialog, pParentWnd ? pParentWnd->m_hWnd : plat::HandleOrNull(AfxGetMainWnd()));
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCE(static_cast<WORD>(nIDTemplate)), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    if (!lpDialogTemplate) return FALSE;
    return CreateFromTemplate(*lpDialogTemplate, pParentWnd ? pParentWnd->m_hWnd : plat::HandleOrNull(AfxGetMainWnd()));
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::CreateFromTemplate(const plat::DialogTemplate& dialogTemplate, HWND hWndParent) {
    // The hook must be in place before the window is made, as messages such as WM_INITDIALOG
    // arrive during the creation call and have to reach this object.
    AfxHookWindowCreate(this);
    const HWND hwnd = ::CreateDialogIndirectParam(HINSTANCE(), &dialogTemplate, hWndParent, nullptr, 0);
    AfxUnhookWindowCreate();
    // A window that was made but not attached to this object counts as a failure too.
    return hwnd && m_hWnd == hwnd;
}

HWND CDialog::PreModal() const {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    const HWND hwnd = plat::HandleOrNull(parent);
    // Disabling a child window would leave the rest of its frame usable, so the owner is the
    // top-level window above the parent.
    return hwnd ? ::GetAncestor(hwnd, GA_ROOT) : HWND();
}

INT_PTR CDialog::DoModal() {
    const HWND owner = PreModal();
    plat::ModalRequest request;
    request.kind = plat::ModalKind::Dialog;
    request.owner = owner;
    request.templateId = m_nIDHelp;
    request.object = this;
    request.objectClass = GetRuntimeClass();
    // An answer from the hook ends the call before the template is looked up, so an answered
    // dialog needs neither template nor window.
    if (const auto answer = plat::ModalHook::Answer(request)) return *answer;
    return RunModalDialog();
}

INT_PTR CDialog::RunModalDialog() {
    const HWND owner = PreModal();
    const plat::DialogTemplate* dialog = Template();
    if (!dialog) {
        plat::LogNotice("dialog " + std::to_string(m_nIDHelp) + ": no template");
        return -1;
    }
    {
        // The inner block makes the scope end, and with it the owner enabled, before the
        // activation code below. An exception of another type than CException* also enables the
        // owner as it passes.
        const plat::OwnerDisabledScope disabled(this, owner);
        // Stays the result when the window cannot be made, since then nothing calls EndDialog.
        m_nModalResult = -1;
        try {
            RunModal(*dialog, owner);
        } catch (CException* exception) {
            exception->Delete();
            m_nModalResult = -1;
        }
    }
    // The owner takes the activation back from the dialog, which may
    // have lost it already when it was hidden.
    const HWND active = ::GetActiveWindow();
    // If another window of this thread is active by now, the activation stays there.
    if (owner && (!active || active == m_hWnd)) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    return m_nModalResult;
}

void CDialog::RunModal(const plat::DialogTemplate& dialogTemplate, HWND hWndParent) {
    // Set before the creation because OnInitDialog runs inside it. If that calls EndDialog, the
    // flag is FALSE again on return and the loop is never entered.
    m_bContinueModal = TRUE;
    if (CreateFromTemplate(dialogTemplate, hWndParent) && m_bContinueModal) {
        DWORD flags = MLF_SHOWONIDLE;
        if (dialogTemplate.style & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
        RunModalLoop(flags);
    }
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

void CDialog::EndDialog(int nResult) {
    // The result and the flag cover an end before the loop has started; EndModalLoop covers a loop
    // that is running.
    m_nModalResult = nResult;
    m_bContinueModal = FALSE;
    EndModalLoop(nResult);
    // Enabled before the dialog hides, the owner is the window that the
    // activation goes back to, not some other window left enabled.
    plat::EnableOwnerOf(this);
    ::EndDialog(m_hWnd, nResult);
}

// Either side can end the loop: this class's flag or the base class's own state.
BOOL CDialog::ContinueModal() { return m_bContinueModal && CWnd::ContinueModal(); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When the validation fails the dialog stays open and the user can correct the input.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard and mouse messages are offered to IsDialogMessage. TRUE means it has dealt
    // with the message, which must then not be dispatched again.
    const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                       (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    return input && ::IsDialogMessage(m_hWnd, pMsg);
}

// With a zero lParam, wParam gives the direction: 0 for the next control, 1 for the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    // The TRUE in lParam makes WM_NEXTDLGCTL read wParam as a window handle instead of a
    // direction.
    if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, pWndCtrl->m_hWnd.value, TRUE);
}

void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
