/*
 * Hands a request packet to the offline provider and gathers the complete answers that come back
 * as window messages. The constructor makes an unseen window and stores this object in it, the
 * target is given that window, and Collect finds the object again and appends each packet. An
 * answer counts only if it arrives before AnswerRequest returns, since Answer pumps no messages
 * itself.
 */
#include "server/ProviderAnswers.h"

#include "disk/offline/CLocalCommProvider.h"
#include "platform/net/CommEvent.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"

namespace {

constexpr LPCSTR kCollectorClass = "ProviderAnswersCollector";
// Every request type is answered, not the information requests alone.
constexpr DWORD kAnswerEveryType = 1;

HWND MakeCollector(WNDPROC procedure) {
    WNDCLASS cls{};
    cls.lpfnWndProc = procedure;
    cls.lpszClassName = kCollectorClass;
    // For a second object the class is already registered and this call fails, but the window is
    // still made by the class name.
    RegisterClass(&cls);
    return CreateWindowEx(0, kCollectorClass, "", 0, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
}

}  // namespace

ProviderAnswers::ProviderAnswers() : window_(MakeCollector(&Collect)), target_(window_) {
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ProviderAnswers::~ProviderAnswers() { DestroyWindow(window_); }

std::vector<std::string> ProviderAnswers::Answer(std::string_view request) {
    // The last call moved the vector out, which leaves its state unspecified until it is cleared.
    answers_.clear();
    target_.AnswerRequest(request.data(), static_cast<DWORD>(request.size()), kAnswerEveryType);
    return std::move(answers_);
}

LRESULT ProviderAnswers::Collect(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != GetCommDataMessage()) return DefWindowProc(hwnd, message, wParam, lParam);
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    auto* self = reinterpret_cast<ProviderAnswers*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (self != nullptr && event->state == CommEvent::kComplete && event->packet != nullptr && event->totalLength > 0) {
        self->answers_.emplace_back(reinterpret_cast<const char*>(event->packet), static_cast<std::size_t>(event->totalLength));
    }
    return 0;
}
