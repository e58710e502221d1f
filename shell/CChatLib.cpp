/*
 * Loads the chat library, looks up its entries and logs the user in with the saved site settings.
 * Load must succeed before AutoLogin does anything; AutoLogin wraps Login so that an exception
 * ends as an error text and a freed library.
 */
#include "shell/CChatLib.h"

#include "comm/CSiteSettingsBase.h"
#include "foundation/ProxySettings.h"

namespace {

// The library's proxy mode of a proxy type.
int ChatProxyMode(int used, int type) {
    // Unused gives 0; in use, type 0 gives 1, type 1 gives 3 and other types give 2.
    if (!used) return 0;
    if (type == 0) return 1;
    return type == 1 ? 3 : 2;
}

}  // namespace

BOOL CChatLib::Load() {
    if (m_library.IsLoaded()) return TRUE;
    const CString name = m_library.Name();
    if (!m_library.Load()) {
        m_strError = "装载失败,文件" + name + "不存在或者已损坏!   ";
        return FALSE;
    }
    m_registerDialog = m_library.Find<RegisterDialogProc>("HwRegisterDialog");
    m_autoLogin = m_library.Find<AutoLoginProc>("HwAutoLoggin");
    m_unRegister = m_library.Find<UnRegisterProc>("HwUnRegister");
    m_channelRoom = m_library.Find<ChannelRoomProc>("HwChannalRoom");
    // Only these two are required. The dialog and room entries may be null, and Login tests each
    // before calling it.
    if (!m_autoLogin || !m_unRegister) {
        m_strError = "加载接口函数失败,可能使用了不匹配版本的" + name + "文件!   ";
        m_library.Free();
        return FALSE;
    }
    return TRUE;
}

BOOL CChatLib::AutoLogin() {
    if (!m_library.IsLoaded()) return FALSE;
    try {
        Login();
        return TRUE;
    } catch (...) {
        m_strError = "运行聊天精灵时出现无法预知的错误,请检查文件" + m_library.Name() + "的完整性!   ";
        m_library.Free();
        return FALSE;
    }
}

void CChatLib::Login() {
    CSiteSettingsBase& settings = GetSiteSettings();
    LoginSettings login;
    settings.ReadLoginSettings(kQuoteSiteSection, login, -1);
    // Without the dialog entry the login goes ahead even with an empty user or password.
    if (m_registerDialog && (login.user.IsEmpty() || login.password.IsEmpty())) {
        m_registerDialog();
    } else {
        ProxySettings proxy;
        const int used = settings.ReadProxySettings(kQuoteSiteSection, proxy);
        CString port;
        port.Format("%u", static_cast<unsigned>(proxy.port));
        m_autoLogin(login.user, login.password, ChatProxyMode(used, proxy.type), proxy.address, port, proxy.user,
                    proxy.password);
    }
    if (m_channelRoom) m_channelRoom(1);
}

void CChatLib::Unload() {
    // Freeing does not clear the entry pointers, so this test keeps a second Unload, such as the
    // destructor's, from calling a sign-off entry that is gone.
    if (!m_library.IsLoaded()) return;
    if (m_unRegister) m_unRegister();
    m_library.Free();
}
