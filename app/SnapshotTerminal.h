#pragma once
// What `--snapshot FILE` draws: the terminal as it stands after start-up,
// its main window maximised, with the modal dialogs of the start answered
// at once, the news ticker with two custom lines and the answers to the
// start page's requests. No other copy of the program is asked to end.

#include <memory>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class COrielApp;

class SnapshotTerminal {
public:
    // Long enough for the request dispatcher's delayed send and a grid's
    // first timer.
    static constexpr DWORD kSettleMs = 1500;

    // The messages and timers run settleMs after the start.
    explicit SnapshotTerminal(DWORD settleMs = kSettleMs);
    ~SnapshotTerminal();
    SnapshotTerminal(const SnapshotTerminal&) = delete;
    SnapshotTerminal& operator=(const SnapshotTerminal&) = delete;

    // The started main window; null when the start failed.
    HWND Window() const { return window_; }
    // Runs the messages and timers for a moment (settleMs), so the pages'
    // delayed requests go out and their answers are shown.
    static void Settle(DWORD settleMs = kSettleMs);

private:
    std::unique_ptr<COrielApp> app_;
    HWND window_;
};
