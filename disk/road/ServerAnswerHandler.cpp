/*
 * Sends each complete server answer to the code that stores it or the window that shows it, chosen
 * by the answer's type. HandleServerAnswer is the single entry: simple types go straight to a
 * storing function or the host, and those that need a check or a window first go through a private
 * method. The handler gathers nothing from one answer to the next; what is current, such as the
 * request index or the open windows, is asked of the host each time.
 */
#include "disk/road/ServerAnswerHandler.h"

#include <vector>

#include "comm/ForcedServerConfig.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "comm/TextPacket.h"
#include "disk/info/InfoFolders.h"
#include "disk/road/InfoServiceAnswers.h"
#include "disk/road/MarketInitWorker.h"
#include "disk/install/ReceivedFiles.h"
#include "disk/road/ServerFileAnswers.h"
#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/net/CommEvent.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

namespace serveranswers {

// The text follows a 32-bit field at the start of the payload.
constexpr std::size_t kPasswordTextOffset = kPayloadAt + sizeof(std::int32_t);
// A block file answered to the terminal's own request carries it as its key.
constexpr DWORD kBlockTag = 0x6A36;
// Compared as it stands, with the %s not filled in, against the key format found in an answer's
// path.
constexpr char kReportInfoPath[] = "%s报表资讯路径";
constexpr char kHkStaticFile[] = "hkstatic.dat";

}  // namespace serveranswers

void ServerAnswerHandler::HandleServerAnswer(const PacketReader& answer) {
    switch (answer.Type()) {
        case kPacketMarketInit: QueueInitAnswer(answer, host_.FrameWindow()); break;
        case kPacketStockUpdates: host_.ApplyStockUpdates(answer); break;
        case kPacketPasswordChange: ShowPasswordResult(answer); break;
        case kPacketForcedConfig:
            ApplyForcedServerConfig(answer.Data(), static_cast<int>(answer.Length()));
            break;
        case kPacketBlockFile: SaveBlock(answer); break;
        case kPacketInfoIndex: OnInfoIndex(answer); break;
        case kPacketFileTransfer: OnFileTransfer(answer); break;
        case kPacketExternFile:
            SaveExternFileAnswer(answer, [this](const CString& path) { host_.ImportFormulaFile(path); });
            break;
        case kPacketFinanceUpdate: UpdateFinanceRecords(answer); break;
        case kPacketExRightsUpdate: AppendExRightsRecords(answer); break;
        case kPacketSystemBlocks: SaveSystemBlocks(answer); break;
        case kPacketNamedFile: SaveNamedFile(answer); break;
        // The two whole-file types share one installer; the flag is true for finance and false for
        // ex-rights.
        case kPacketFinanceFile: InstallWholeDataFile(answer, true); break;
        case kPacketExRightsFile: InstallWholeDataFile(answer, false); break;
        case kPacketInfoPrompt: OnInfoPrompt(answer); break;
        case kPacketIndexTickers: OnIndexTickers(answer); break;
        case kPacketCommentary: OnCommentary(answer); break;
        case kPacketInfoService: HandleInfoServiceText(host_, answer); break;
        case kPacketInfoServiceNotice: HandleInfoServiceNotice(host_, answer); break;
        // Types without a case are left alone here.
        default: break;
    }
}

void ServerAnswerHandler::ShowPasswordResult(const PacketReader& answer) {
    const CString text(answer.TextAt(serveranswers::kPasswordTextOffset));
    // An answer without text shows no box.
    if (!text.IsEmpty()) MessageBox(host_.FrameWindow(), text, "修改密码", MB_ICONEXCLAMATION);
}

void ServerAnswerHandler::SaveBlock(const PacketReader& answer) {
    // A block file with another key was not asked for by the terminal and is neither saved nor
    // opened.
    if (answer.Key() != serveranswers::kBlockTag) return;
    const CString name = SaveBlockAnswer(answer);
    if (!name.IsEmpty()) host_.OpenBlock(name);
}

void ServerAnswerHandler::OnInfoIndex(const PacketReader& answer) {
    const InfoPathFields path =
        SplitInfoPath(CString(answer.TextAt(infolayout::kAnswerPathEntry, infolayout::kPathSize)));
    std::vector<InfoIndexRecord> records;
    // The order matters: the answer is parsed only when it belongs to the request now current. One
    // that is late, or holds no records, falls through to the report path test below.
    if (answer.RequestIndex() == host_.CurrentRequestIndex() &&
        host_.ParseInfoIndexAnswer(answer, records) && !records.empty()) {
        const StockCode code = answer.Code();
        const bool forShare = MarketClassOf(code.marketType) == kMarketClassStock;
        if (forShare) {
            // For a share, only records whose title contains its code stay. With code 600000, a
            // title without those digits is dropped.
            std::erase_if(records, [&](const InfoIndexRecord& record) { return record.Title().Find(code.GetCode()) < 0; });
        }
        if (!records.empty()) {
            // The pointer to code is good only during this call, as code is a local.
            host_.OpenInfoBrowser(path, std::move(records), path.provider + "-" + path.pathKey, forShare ? &code : nullptr);
        }
        // Reached even when the filter left no record: nothing opens then, and the answer is not
        // tried as report information either.
        return;
    }
    if (path.keyFormat.CompareNoCase(serveranswers::kReportInfoPath) != 0) return;
    if (const auto data = FileDataOf(answer)) host_.StoreReportInformation(*data);
}

void ServerAnswerHandler::OnFileTransfer(const PacketReader& answer) {
    const CString name = InfoFileName(CString(answer.TextAt(infolayout::kAnswerPath, infolayout::kPathSize)));
    // Only this one file is taken from a transfer answer; another name ends the handling here.
    if (name.CompareNoCase(serveranswers::kHkStaticFile) != 0) return;
    if (const auto data = FileDataOf(answer)) {
        // The target is built from the settings folder and the constant name, so the path in the
        // answer serves only to recognise the file.
        SaveAnswerFile(reinterpret_cast<const BYTE*>(data->data()), static_cast<int>(data->size()),
                       GetAppPath(kPathSetting) + serveranswers::kHkStaticFile);
    }
}

void ServerAnswerHandler::OnInfoPrompt(const PacketReader& answer) {
    const HWND prompt = host_.InfoPromptWindow();
    if (prompt == HWND()) return;
    // The window gets the address of this local copy. That works because SendMessage returns only
    // after the window has handled it; a posted message would find the copy gone.
    CommEvent report = *answer.Report();
    SendMessage(prompt, g_msgCommData, 0, reinterpret_cast<LPARAM>(&report));
}

void ServerAnswerHandler::OnIndexTickers(const PacketReader& answer) {
    // The announced number of records must fit in the bytes received before the host reads them: a
    // count of 10 needs ten whole records from kRecordsAt on. Otherwise the answer is logged and
    // not shown.
    if (!answer.HoldsEntries(indextickerlayout::kRecordsAt, answer.Count(), sizeof(IndexTickerRecord))) {
        LogMalformedAnswer(answer.Type(), answer.Length());
        return;
    }
    host_.ShowIndexTickers(answer);
}

void ServerAnswerHandler::OnCommentary(const PacketReader& answer) {
    // Remembered first, since creating or showing the window may move the focus.
    const HWND focus = GetFocus();
    HWND window = host_.CommentaryWindow();
    const bool created = window == HWND();
    if (created) window = host_.CreateCommentaryWindow();
    if (window == HWND()) return;
    // A window made just for this answer is closed again when the host does not take the answer.
    // One that was open before is kept and raised whatever the result.
    if (host_.GiveCommentary(answer) != 1 && created) {
        SendMessage(window, WM_CLOSE, 0, 0);
    } else {
        // Shown, restored and raised without the activation: a pop-up the
        // user is typing in (the keyboard spirit) closes when it loses it.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The earlier focus window may have been destroyed meanwhile, hence the IsWindow test.
    if (focus != HWND() && IsWindow(focus)) SetFocus(focus);
}
