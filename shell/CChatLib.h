#pragma once
// The loader of the chat library "zevur.dll", which lies outside the
// program. Its loading and login leave an error text for the caller to
// show when they fail. Main thread only.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "shell/LibraryLoader.h"

inline constexpr LPCTSTR kChatModule = "zevur.dll";

class CChatLib {
public:
    explicit CChatLib(LPCTSTR library = kChatModule) : m_library(library) {}
    ~CChatLib() { Unload(); }
    CChatLib(const CChatLib&) = delete;
    CChatLib& operator=(const CChatLib&) = delete;

    // TRUE when loaded already. FALSE, with the error text, when the
    // library cannot be loaded or lacks its login or sign-off entry.
    BOOL Load();
    // Logs in with the quote site's saved user and password and its proxy,
    // or lets the library ask the user when either is empty; then opens
    // the chat room. FALSE when not loaded, or with the error text (the
    // library freed) when the library fails.
    BOOL AutoLogin();
    // Signs off and frees the library.
    void Unload();

    CString m_strError;

private:
    using RegisterDialogProc = LONG (*)();
    using AutoLoginProc = LONG (*)(LPCSTR user, LPCSTR password, int proxyMode, LPCSTR proxyAddress,
                                   LPCSTR proxyPort, LPCSTR proxyUser, LPCSTR proxyPassword);
    using UnRegisterProc = LONG (*)();
    using ChannelRoomProc = LONG (*)(int room);

    void Login();

    LibraryLoader m_library;
    RegisterDialogProc m_registerDialog = nullptr;
    AutoLoginProc m_autoLogin = nullptr;
    UnRegisterProc m_unRegister = nullptr;
    ChannelRoomProc m_channelRoom = nullptr;
};
