#pragma once
// The "tooltips_class32" class: a popup that shows a tool's text near the
// pointer. The windows of its tools relay their mouse messages to it
// (TTM_RELAYEVENT); a pointer resting on a tool for the initial delay shows
// the tip (TTN_SHOW), which goes after the auto-pop delay, when the pointer
// leaves the tool or a button is pressed (TTN_POP); moving on to another
// tool while a tip shows takes only the reshow delay. Without
// TTS_ALWAYSTIP tips show only while the tool's window is active. Tracking
// tips show where TTM_TRACKPOSITION puts them. The tip never takes the
// focus or the activation.

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"

namespace plat::detail {

class ToolTipControl : public ControlWindow {
public:
    explicit ToolTipControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Tool {
        UINT flags = 0;
        HWND hwnd;
        UINT_PTR id = 0;
        RECT rect;
        HINSTANCE instance;
        std::string text;
        // LPSTR_TEXTCALLBACK, or a string id with `instance`.
        bool callback = false;
        UINT stringId = 0;
        LPARAM data = 0;
    };
    enum class Phase { kIdle, kWaiting, kShown, kSpent };
    enum Timer : UINT_PTR { kShowTimer = 1, kPopTimer, kLeaveTimer };

    // Tools.
    int FindTool(const TOOLINFO* info) const;
    int ToolAt(HWND hwnd, POINT client) const;
    bool Contains(const Tool& tool, HWND hwnd, POINT client) const;
    void Assign(Tool& tool, const TOOLINFO& info) const;
    void Fill(const Tool& tool, TOOLINFO& info) const;
    LRESULT AddTool(const TOOLINFO* info);
    LRESULT DeleteTool(const TOOLINFO* info);
    LRESULT GetText(WPARAM size, TOOLINFO* info);
    std::string ToolText(const Tool& tool);

    // Delays.
    UINT Delay(DWORD kind) const;
    LRESULT SetDelay(DWORD kind, int milliseconds);

    // Showing.
    LRESULT Relay(const MSG* message);
    LRESULT OnTimer(UINT_PTR timer);
    bool PointerInCurrent() const;
    bool MayShow(const Tool& tool) const;
    void Show(POINT at, bool atPointer);
    void Hide(Phase next);
    LRESULT TrackActivate(BOOL activate, const TOOLINFO* info);
    SIZE TipSize(const std::string& text) const;
    UINT TextFormat() const;
    LRESULT SendToolNotify(const Tool& tool, NMHDR& header, UINT code) const;
    void Paint(HDC hdc);

    std::vector<Tool> tools_;
    int current_ = -1;
    Phase phase_ = Phase::kIdle;
    bool active_ = true;
    // Whether a tip showed since the pointer last left every tool.
    bool recentlyShown_ = false;
    bool tracking_ = false;
    POINT trackAt_;
    std::string shownText_;
    std::optional<UINT> initial_;
    std::optional<UINT> autoPop_;
    std::optional<UINT> reshow_;
    int maxWidth_ = -1;
};

}  // namespace plat::detail
