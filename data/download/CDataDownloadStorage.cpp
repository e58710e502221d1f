// The download dialog's storing of the answers that carry data: bars
// written or merged into the local bar files, the quote server's files
// collected and copied into its today folder.

#include "comm/DownloadPacket.h"
#include "comm/PacketReader.h"
#include "data/download/CDataDownload.h"
#include "data/download/DownloadSharedState.h"
#include "disk/install/DownloadedBarFiles.h"
#include "disk/files/MarketDisplayName.h"
#include "disk/files/QuoteServerFiles.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/FileSystem.h"

// substr clamps the stated length to the bytes present: a header saying 1000 with 600 data bytes
// received gives 600, and a stated 0 gives an empty view, which StoreBarFile takes as nothing to
// store.
std::string_view CDataDownload::AnswerData(const PacketReader& answer) {
    const std::uint32_t length = answer.Get<std::uint32_t>(downloadpacket::kAnswerLengthAt);
    return answer.BytesFrom(downloadpacket::kAnswerDataAt).substr(0, length);
}

void CDataDownload::ShowStored(const CString& path, const PacketReader& answer) {
    SetStatusText(path);
    SetDlgItemText(kStatusLine2, answer.CodeAt(8).GetCode());
}

int CDataDownload::ReplaceBarFile(const PacketReader& answer) {
    return StoreBarFile(answer, true, [this](const CString& path, DWORD period, std::string_view data) {
        return ReplaceDownloadedData(path, period, data, DownloadedDataOptions{m_swapBytes, m_shortTrend, CString()});
    });
}

int CDataDownload::MergeBarFile(const PacketReader& answer) {
    // The callback ignores the period because DownloadedDataFilePath has already used it to choose
    // the path.
    return StoreBarFile(answer, false, [](const CString& path, DWORD, std::string_view data) {
        return MergeDownloadedBars(path, data);
    });
}

// The replacing and the merging callers differ only in the store callback and in whether trend
// data is let through; the relay check, the path and the counting are shared here.
int CDataDownload::StoreBarFile(const PacketReader& answer, bool withTrend,
                                const std::function<bool(const CString&, DWORD, std::string_view)>& store) {
    // With a relay set nothing is written locally, and m_unsaved stays as it is, so a relayed
    // answer does not count as a failed one.
    if (m_pRelay != nullptr) {
        SetStatusText(answer.CodeAt(8).GetCode());
        return 0;
    }
    const std::string_view data = AnswerData(answer);
    const DWORD period = answer.Get<WORD>(downloadpacket::kAnswerPeriodAt);
    // These cases leave m_unsaved alone too; in this function only a failing store callback raises
    // it.
    if (data.empty() || (!withTrend && period == downloadpacket::kPeriodTrend)) return 0;
    const CString path =
        DownloadedDataFilePath(answer.CodeAt(8), period, DownloadSharedState::AfterHoursDataPath());
    if (!store(path, period, data)) {
        ++m_unsaved;
        return 0;
    }
    ShowStored(path, answer);
    return 1;
}

void CDataDownload::WriteQuoteServerFile(const PacketReader& answer) {
    const CString name =
        ServerFileNameOf(answer.BytesFrom(downloadpacket::kAnswerDataAt).substr(0, downloadpacket::kFileNameBytes));
    if (m_pRelay != nullptr) {
        SetStatusText(name);
        return;
    }
    const std::uint32_t length = answer.Get<std::uint32_t>(downloadpacket::kAnswerLengthAt);
    if (name.IsEmpty() || length == 0) return;
    // The file name field comes first and the contents start at kFileDataAt, so the length is
    // applied from there.
    const std::string_view data = answer.BytesFrom(downloadpacket::kFileDataAt).substr(0, length);
    // Joined without a separator, so m_quoteServerFolder has to end in a backslash.
    const CString path = m_quoteServerFolder + name;
    if (plat::ReplaceFileContents(path.str(), data)) SetStatusText(path);
}

int CDataDownload::CopyQuoteServerFiles(const CString& target, WORD marketType) {
    const QuoteServerFileSet set = CollectQuoteServerFiles(m_quoteServerFolder, marketType);
    if (!set.complete) {
        CString message;
        message.Format("[%s] 文件下载不完整，需要重新下载...", GetMarketDisplayName(marketType).GetString());
        SetStatusText(message);
        ::MessageBox(m_hWnd, message, "提示", MB_OK);
        return 0;
    }
    PrepareTickFile(set.realSize, set.tickPath);
    SetStatusText("复制文件...");
    bool allCopied = false;
    // The leading :: reaches the free function instead of this member of the same name. A result
    // of 0 and an incomplete copy both end in the message asking for a copy by hand.
    if (::CopyQuoteServerFiles(m_quoteServerFolder, target, set.names, &allCopied) == 0 || !allCopied) {
        SetStatusText("文件复制错误，请手工复制！");
        return 0;
    }
    return 1;
}
