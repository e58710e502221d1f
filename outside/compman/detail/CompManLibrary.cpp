#include "outside/compman/detail/CompManLibrary.h"

#include "formula/CompManRequest.h"
#include "formula/KeyboardSpiritInput.h"
#include "outside/compman/CompManEntries.h"
#include "outside/compman/PageKeyRecord.h"
#include "outside/compman/detail/CKeyboardSpiritWnd.h"
#include "platform/win/WindowApi.h"

CompManLibrary& CompManLibrary::Instance() {
    // Never destroyed: its windows may outlive the window system at exit.
    static CompManLibrary* library = new CompManLibrary();
    return *library;
}

CompManLibrary::CompManLibrary() : search_(markets_, commands_) {}

LRESULT CompManLibrary::OpenExpress(LONG_PTR code, CompManRequest* request) {
    if (request == nullptr) return 0;
    switch (request->type) {
        case kCompManKeyboardCodes: return SetKeyboardCodes(code, *request);
        case kCompManKeyboardSpirit: return code == kCompManSpiritCode ? OpenSpirit(*request) : 0;
        default: return 0;
    }
}

LRESULT CompManLibrary::SetKeyboardCodes(LONG_PTR code, const CompManRequest& request) {
    const auto* word = static_cast<const std::int32_t*>(request.first);
    if (code == kCompManMarketOrderCode) {
        markets_.SetOrder(static_cast<const KeyboardMarketEntry*>(request.second), word != nullptr ? *word : 0);
        return 1;
    }
    const auto* record = static_cast<const PageKeyRecord*>(request.second);
    if (record == nullptr) return 0;
    if (word != nullptr && *word == 1) return commands_.RemovePage(*record) ? 1 : 0;
    return commands_.AddPage(*record) ? 1 : 0;
}

CKeyboardSpiritWnd* CompManLibrary::Spirit() const {
    return dynamic_cast<CKeyboardSpiritWnd*>(CWnd::FromHandlePermanent(spirit_));
}

LRESULT CompManLibrary::OpenSpirit(const CompManRequest& request) {
    const auto* input = static_cast<const KeyboardSpiritInput*>(request.second);
    if (input == nullptr || !::IsWindow(input->window)) return 0;
    CKeyboardSpiritWnd* spirit = Spirit();
    if (spirit == nullptr) {
        spirit = new CKeyboardSpiritWnd(search_);
        if (!spirit->Create(CKeyboardSpiritWnd::kTemplate, nullptr)) {
            delete spirit;
            return 0;
        }
        spirit_ = spirit->m_hWnd;
    }
    spirit->Open(*input, static_cast<LPCSTR>(request.first));
    return static_cast<LRESULT>(spirit_.value);
}

void CompManLibrary::CloseWindows() {
    if (::IsWindow(spirit_)) ::DestroyWindow(spirit_);
    spirit_ = HWND();
}

void CompManLibrary::Reset() {
    CloseWindows();
    markets_.SetOrder(nullptr, 0);
    commands_ = compman::SpiritCommandTable();
}
