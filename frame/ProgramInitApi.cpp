#include "frame/ProgramInitApi.h"

#include <memory>

#include "comm/BlockQuoteTable.h"
#include "comm/BlockRename.h"
#include "comm/CommDataManager.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/FormerNameTable.h"
#include "comm/MarketTables.h"
#include "comm/MarketValueTexts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/PinyinInitials.h"
#include "comm/SelfBlockCodeSet.h"
#include "comm/StockFiles.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "frame/FrameServices.h"
#include "frame/PushReceivers.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CString.h"
#include "platform/win/WindowApi.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/NewsTickerApi.h"

namespace {

// Answer every request type, not only information requests.
constexpr DWORD kAnswerEveryType = 1;

bool g_programInitDone = false;

constexpr int kTickerAsCreated = -1;

// Kept until the program's clean-up: its session closes as it goes.
OfflineProviderTarget*& OfflineTarget() {
    static OfflineProviderTarget* target = nullptr;
    return target;
}

void DropOfflineTarget() {
    delete OfflineTarget();
    OfflineTarget() = nullptr;
}

void RegisterOfflineProvider(HWND mainWindow) {
    DropOfflineTarget();
    auto target = std::make_unique<OfflineProviderTarget>(mainWindow);
    // The record files answer once they are indexed for the tables read.
    SaveAllMarketCodeTables();
    if (target->Session() == 0) return;
    // The request the offline provider is first given: the main indexes.
    RequestHeader header;
    header.type = kPacketMarketInit;
    const std::string packet = PacketWriter(header).Take();
    target->AnswerRequest(packet.data(), static_cast<DWORD>(packet.size()), kAnswerEveryType);
    OfflineTarget() = target.release();
}

// The news ticker under the status window, which also paints a floating
// ticker's caption as it paints its index tickers.
void CreateProgramNewsTicker(CWnd* mainWindow) {
    auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow());
    if (status == nullptr || ProgramNewsTicker() != nullptr) return;
    const HWND statusWindow = status->GetSafeHwnd();
    const NewsTickerCaptionPainter painter = [status, statusWindow](CDC* dc, RECT* area, BOOL tickerMode) {
        if (::IsWindow(statusWindow)) status->TickerData().DrawCells(dc, area, tickerMode);
    };
    CWnd* ticker = CreateNewsTicker(status, mainWindow, painter);
    if (ticker == nullptr) return;
    ProgramNewsTicker() = ticker;
    RegisterPushReceiver(ticker);
    CWinApp* app = AfxGetApp();
    const int shown = app ? static_cast<int>(app->GetProfileInt(kTickerShownSection, kTickerShownKey, kTickerAsCreated))
                          : kTickerAsCreated;
    if (shown != kTickerAsCreated) ticker->ShowWindow(shown);
    status->Relayout();
}

}  // namespace

int InitProgramOnce() {
    if (g_programInitDone) return 0;
    g_programInitDone = true;
    CWnd* main = AfxGetMainWnd();
    const HWND mainWindow = main ? main->m_hWnd : HWND();
    // The channels' timers start once the first page starts the
    // communication.
    CommDataManager& manager = GetCommDataManager();
    manager.SetStartTimersAtOnce(FALSE);
    manager.CreateChannels(mainWindow, g_msgCommData, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, nullptr);
    CreateSpecialMarketTables();
    ReadAllStockFiles(CString());
    LoadPinyinTable();
    LoadValueTextIndex();
    // A rename the last run left unfinished is finished before the blocks are read.
    FinishBlockRename();
    LoadBlockDefinitions(false);
    LoadFormerNames(false);
    LoadFinanceData(CString());
    LoadExRightsData(CString());
    RegisterOfflineProvider(mainWindow);
    CreateProgramNewsTicker(main);
    GetFrameServices().finishProgramSetUp();
    ReloadSelfSelectedSet();
    return 1;
}

OfflineProviderTarget* ProgramOfflineTarget() { return OfflineTarget(); }

void ReleaseOfflineProvider() {
    DropOfflineTarget();
    delete g_OfflineProvider;
    g_OfflineProvider = nullptr;
}

void RearmProgramInit() {
    g_programInitDone = false;
    DropOfflineTarget();
}
