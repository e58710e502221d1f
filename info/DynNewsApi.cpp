/*
 * Creates, lists and destroys the ticker windows and keeps the one state they share. A new ticker
 * is first made as a window, then filled with items, laid out when floating, and only then listed.
 * Destruction works from the same list and drops the hidden parent once the list is empty. The
 * settings decide at creation whether a ticker floats and where, so they have to be loaded before
 * that.
 */
#include "info/DynNewsApi.h"

#include <algorithm>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "info/CDynNewsWnd.h"
#include "info/DynNewsSettings.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinStyles.h"

namespace {

constexpr int kDefaultTickerWidth = 300;
constexpr int kDefaultTickerHeight = 26;
constexpr int kVerticalCaptionHeight = 26;
constexpr int kVerticalLines = 4;
constexpr int kLineHeightMargin = 8;
constexpr int kDefaultPauseSeconds = 5;

// The parent is made again when its window is gone, even if the object still exists. It is a popup
// of zero size without an owner.
CWnd* EnsureHiddenParent(DynNewsShared& shared) {
    if (shared.hiddenParent && shared.hiddenParent->GetSafeHwnd()) return shared.hiddenParent.get();
    shared.hiddenParent = std::make_unique<CWnd>();
    shared.hiddenParent->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
    return shared.hiddenParent.get();
}

// Four zero edges mean that no rectangle is stored; the result is then 300 by 26 pixels at the
// origin.
CRect StoredFloatingRect() {
    const std::int32_t* stored = GetDynNewsSettings().floatingRect;
    const CRect rect(stored[0], stored[1], stored[2], stored[3]);
    return rect.IsRectNull() ? CRect(0, 0, kDefaultTickerWidth, kDefaultTickerHeight) : rect;
}

}  // namespace

DynNewsShared& GetDynNewsShared() {
    static DynNewsShared shared;
    return shared;
}

CDynNewsWnd* CreateDynNewsWnd(CWnd* owner, CWnd* mainWindow, LPCTSTR, const NewsTickerCaptionPainter& painter) {
    DynNewsShared& shared = GetDynNewsShared();
    // The first owner stays for all later tickers, as does the first painter that is set, while
    // each non-null main window replaces the one before.
    if (shared.firstOwner == nullptr) shared.firstOwner = owner;
    if (!shared.painterSet && painter) {
        shared.captionPainter = painter;
        shared.painterSet = true;
    }
    if (mainWindow != nullptr) shared.mainWindow = mainWindow;
    CWnd* hiddenParent = EnsureHiddenParent(shared);
    auto* ticker = new CDynNewsWnd();
    const bool floating = GetDynNewsSettings().IsFloating();
    const bool storedRect = !CRect(GetDynNewsSettings().floatingRect[0], GetDynNewsSettings().floatingRect[1],
                                   GetDynNewsSettings().floatingRect[2], GetDynNewsSettings().floatingRect[3])
                                 .IsRectNull();
    // A window that cannot be made deletes its object itself.
    if (!ticker->CreateTicker(owner, hiddenParent, StoredFloatingRect(), floating)) return nullptr;
    if (floating && !storedRect) {
        // Only a vertical ticker without a stored place gets this height: lines of 24 pixels give
        // 26 + 4 * 24 = 122.
        if (GetDynNewsSettings().IsVertical()) {
            CRect rect;
            ticker->GetWindowRect(&rect);
            rect.bottom = rect.top + kVerticalCaptionHeight + kVerticalLines * GetDynNewsLineHeight(ticker);
            ticker->MoveWindow(&rect);
        }
        ticker->CenterWindow();
        ticker->ShowWindow(SW_SHOW);
    }
    ticker->RebuildItems();
    if (floating) ticker->Relayout();
    shared.windows.push_back(ticker);
    return ticker;
}

void DestroyDynNewsWnds(CDynNewsWnd* window) {
    SaveDynNewsSettings();
    DynNewsShared& shared = GetDynNewsShared();
    // Destroying a ticker takes it off the list.
    const std::vector<CDynNewsWnd*> doomed =
        window != nullptr ? std::vector<CDynNewsWnd*>{window} : shared.windows;
    // The loop walks a copy, since each destroyed window changes shared.windows. The lookup skips
    // a ticker that is no longer listed before its pointer is used.
    for (CDynNewsWnd* ticker : doomed) {
        if (std::find(shared.windows.begin(), shared.windows.end(), ticker) != shared.windows.end()) {
            ticker->DestroyWindow();
        }
    }
    // The hidden parent goes last, because destroying it would take floating tickers still under
    // it along.
    if (shared.windows.empty() && shared.hiddenParent) {
        shared.hiddenParent->DestroyWindow();
        shared.hiddenParent.reset();
    }
}

void ResetDynNewsTimers(int, int restart) {
    for (CDynNewsWnd* ticker : GetDynNewsShared().windows) {
        ticker->StopScrollTimer();
        if (restart != 0) ticker->StartScrollTimer();
    }
}

int GetDynNewsLineHeight(CWnd* window) {
    CClientDC dc(window);
    CFont& font = GetDynNewsShared().font;
    // Without a created font the text is measured in the device context's own font. The old font
    // is selected back before dc is released, so the shared font does not stay selected. A text
    // height of 16 gives 24.
    CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    const int height = dc.GetTextExtent("A", 1).cy;
    if (old) dc.SelectObject(old);
    return height + kLineHeightMargin;
}

int GetDynNewsPauseSeconds() {
    return IniReadInt("PauseTimeSec", "PauseTimeSec", kDefaultPauseSeconds, GetApplicationIniName());
}

void ActivateDynNewsMainWindow(CWnd* mainWindow) {
    if (mainWindow == nullptr) return;
    // SW_RESTORE would also bring a maximised window back to its normal size, so a visible window
    // that is not minimised is only brought to the front.
    if (mainWindow->IsIconic() || !mainWindow->IsWindowVisible()) mainWindow->ShowWindow(SW_RESTORE);
    mainWindow->SetForegroundWindow();
}

void ResetDynNewsShared() {
    DynNewsShared& shared = GetDynNewsShared();
    // The windows go before the shared font and images are deleted. This call also saves the
    // settings.
    DestroyDynNewsWnds(nullptr);
    shared.firstOwner = nullptr;
    shared.mainWindow = nullptr;
    shared.captionPainter = nullptr;
    shared.painterSet = false;
    shared.font.DeleteObject();
    shared.images.DeleteImageList();
    shared.imagesLoaded = false;
    shared.scrollingAllowed = true;
    shared.paused = false;
    shared.clickToggle = false;
}

CWnd* CreateProgramTicker(CWnd* owner, CWnd* mainWindow, const NewsTickerCaptionPainter& painter) {
    return CreateDynNewsWnd(owner, mainWindow, "", painter);
}

void DestroyProgramTickers() { DestroyDynNewsWnds(nullptr); }
