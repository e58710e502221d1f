#pragma once
// The message spy. When JOLENSTAR_SPY_LOG names a file, every message a
// window procedure handles is written there as one line: the thread, the
// window, its class, the message's name, wParam and lParam, and the
// result. A message handled while another one is under way is indented
// below it; the outer one then opens with "{" and closes with its own line
// carrying the result:
//
//   1234 00010005 TestWindow WM_COMMAND 00070007 00010007 {
//   1234   00010007 Button WM_SETTEXT 00000000 7FFC1A20 -> 1
//   1234 00010005 TestWindow WM_COMMAND } -> 0

#include <cstdio>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/MessageApi.h"

namespace plat::detail {

class MessageSpy {
public:
    // The spy, or null while it writes nowhere.
    static MessageSpy* Active();
    // Starts writing to the file (appended), or stops for null; at start
    // the file is the one the environment names.
    static void WriteTo(const char* path);
    // Names of a window class's own messages, which the window manager
    // does not define (the numbers of different classes overlap).
    static void AddNames(LPCSTR className, std::span<const MessageName> names);

    // Around one call of a window procedure on the calling thread.
    void Enter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Leave(LRESULT result);

private:
    MessageSpy() = default;
    static MessageSpy& Instance();
    void Open(const char* path);
    void Write(const std::string& line);
    std::string NameOf(UINT message, std::string_view className);

    std::mutex lock_;
    std::FILE* file_ = nullptr;
    struct ClassMessages {
        std::string className;  // case folded
        std::vector<MessageName> names;
    };
    std::vector<ClassMessages> added_;
};

}  // namespace plat::detail
