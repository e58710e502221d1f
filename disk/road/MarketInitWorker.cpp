/*
 * Applies market initialisation answers one after another on a background thread. QueueInitAnswer
 * copies an answer into the shared queue and starts the thread on first use; the thread takes the
 * oldest answer, drops the queue lock, and lets InitAnswerWalk apply the blocks while it collects
 * a summary. The queue lock guards only the queue and the start handshake; the market tables have
 * a lock of their own, taken block by block. The frame is told by a posted message once the walk
 * is over.
 */
#include "disk/road/MarketInitWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketInit.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketReader.h"
#include "comm/StockFiles.h"
#include "comm/SubMarketCommands.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/RequestPayload.h"
#include "foundation/RunLog.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"

namespace {

constexpr char kInitLogSource[] = ".\\DataInitThread";

// Owns a copy of the bytes, since the caller's reader need not outlive the queueing call.
struct InitAnswer {
    std::string packet;
    HWND frame;
};

// The queue and the worker's start handshake. It is never destroyed: the
// worker waits on it until the process ends.
struct InitQueue {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<InitAnswer> answers;
    // Says that a start was attempted, and stays true if it failed; started below is set by the
    // thread itself once it runs.
    bool workerStarted = false;
    int started = 0;
};

InitQueue& TheInitQueue() {
    static InitQueue* queue = new InitQueue;
    return *queue;
}

CString BlockName(const MarketInitHeader& header) {
    return CString(FixedTextView(header.name, sizeof header.name));
}

// One answer's walk over its market blocks, and the summary it writes.
class InitAnswerWalk {
public:
    // Reads the first block's header ahead of the walk just to name it in the summary's heading; a
    // header that cannot be read is shown blank. packet_ is only a view, so the answer must
    // outlive the walk.
    InitAnswerWalk(std::string_view packet, int marketCount, bool pushed)
        : packet_(packet), marketCount_(marketCount) {
        MarketInitHeader first{};
        if (!ReadMarketInitHeader(Bytes(kRequestHeaderSize), Remaining(kRequestHeaderSize), first)) first = {};
        summary_.Format("收到==%s初始化包==市场个数：%d -包含市场:%s(%x)", pushed ? "主推" : "请求", marketCount,
                        BlockName(first).GetString(), first.marketType);
        summary_ += "\r\n\t\t\t    市场信息如下:";
    }

    // The first block starts at 20 behind the header, and each size measured leads to the next:
    // blocks of 400 and 600 bytes put the second at 420 and the third at 1020. A size of 0 ends
    // the walk, as there is no way to find the block after it.
    void Run() {
        std::size_t offset = kRequestHeaderSize;
        for (int i = 0; i < marketCount_; ++i) {
            const std::size_t size = MeasureMarketInitBlock(Bytes(offset), Remaining(offset));
            if (size == 0) break;
            ApplyBlock(i, Bytes(offset), size);
            offset += size;
        }
        CString end;
        // The cross-exchange groups are added only when each announced market was applied; one
        // rejected or cut-off block is enough to skip them.
        if (applied_ == marketCount_) {
            AddAllStockGroups();
            end = "\r\n\t\t\t\t当前包初始化==全部==成功!";
        } else {
            // The announced count comes first: two of three markets applied shows as (3/2).
            end.Format("\r\n\t\t\t\t当前包初始化--部分(%d/%d)--成功!", marketCount_, applied_);
        }
        summary_ += end;
        WriteErrorLine(kLogModuleMain, kInitLogSource, __LINE__, summary_);
    }

private:
    const BYTE* Bytes(std::size_t offset) const { return reinterpret_cast<const BYTE*>(packet_.data()) + offset; }
    // The subtraction is unsigned, so offset must not pass the packet's end. ProcessInitAnswer
    // ensures that for the first block by requiring more than a bare header.
    std::size_t Remaining(std::size_t offset) const { return packet_.size() - offset; }

    void ApplyBlock(int index, const BYTE* block, std::size_t size) {
        MarketInitHeader header;
        ReadMarketInitHeader(block, size, header);
        // Held until the return, so that the table pointer is used for saving under the same lock
        // that covered the rebuild.
        const MarketTableLock lock = LockMarketTables();
        CMarketTable* table = nullptr;
        // A rejected block is neither counted nor listed, but Run still steps over it by its
        // measured size.
        if (!ApplyMarketInit(block, size, header.stockRecordCount, &table, TRUE)) return;
        CString line;
        line.Format("\r\n\t\t\t\t市场%d:%s(%x), Date:%d, Count:%d, CRC:%x", index + 1, BlockName(header).GetString(),
                    header.marketType, header.tradeDate, header.subMarketCount, header.crc);
        summary_ += line;
        // Commands are assigned when the market class changes from one applied block to the next,
        // so neighbouring blocks of one class cause a single call.
        if (MarketClassOf(header.marketType) != lastClass_) AssignSubMarketCommands(header.marketType);
        lastClass_ = MarketClassOf(header.marketType);
        ++applied_;
        // Without a table the block still counts as applied, but there is nothing to save.
        if (table == nullptr) return;
        // The table of the day the record file holds keeps that day's
        // quotes (a login again the same day); another day, or other
        // stocks, start the file afresh.
        if (!SaveMarketCodeTable(table, FALSE) || !IndexesEveryStock(*table)) SaveMarketCodeTable(table, TRUE);
        WriteStockFile(table);
    }

    static bool IndexesEveryStock(const CMarketTable& table) {
        for (int i = 0; i < table.GetStockListSize(); ++i) {
            // One listed stock whose code is missing from trendMap is enough to make ApplyBlock
            // save the file afresh.
            if (!table.trendMap.contains(std::string(table.GetStock(i)->code.CodeView()))) return false;
        }
        return true;
    }

    std::string_view packet_;
    int marketCount_;
    int applied_ = 0;
    WORD lastClass_ = 0;
    CString summary_;
};

void ProcessInitAnswer(const InitAnswer& answer) {
    const PacketReader packet(answer.packet.data(), static_cast<int>(answer.packet.size()));
    // A bare header holds no block and is dropped without a log line. This test also keeps the
    // walk's first offset inside the packet.
    if (packet.Length() <= kRequestHeaderSize) return;
    const int marketCount = packet.Count();
    const bool pushed = packet.Option() != 0;
    if (marketCount <= 0) {
        WriteErrorLine(kLogModuleMain, kInitLogSource, __LINE__, "非法初始化包");
        return;
    }
    InitAnswerWalk(answer.packet, marketCount, pushed).Run();
    if (answer.frame) {
        // Posted rather than sent, so the worker goes on without waiting for the frame. It follows
        // a partly applied answer too.
        PostMessage(answer.frame, g_msgGetZelMain, SubCommand(g_msgGetZelMain, kReloadKeyboardOrderCommand), 0);
    }
}

DWORD DataInitThreadProc(LPVOID parameter) {
    InitQueue& queue = *static_cast<InitQueue*>(parameter);
    std::unique_lock lock(queue.lock);
    queue.started = 1;
    queue.changed.notify_all();
    for (;;) {
        // The condition is tested under the lock, so the answer queued before this thread existed
        // is found without a new notification.
        plat::Clock::WaitFor(queue.changed, lock, plat::kInfinite, [&] { return !queue.answers.empty(); });
        const InitAnswer answer = std::move(queue.answers.front());
        queue.answers.pop_front();
        // Released during the work so that QueueInitAnswer can add answers while tables are
        // rebuilt.
        lock.unlock();
        ProcessInitAnswer(answer);
        lock.lock();
    }
}

// Starts the worker once; a failed start is not tried again.
void StartWorker(InitQueue& queue, std::unique_lock<std::mutex>& lock) {
    if (queue.workerStarted) return;
    queue.workerStarted = true;
    HANDLE thread = CreateThread(nullptr, 0, DataInitThreadProc, &queue, 0, nullptr);
    if (!thread) return;
    // The wait gives up the caller's lock, which the new thread must take before it can set
    // started.
    plat::Clock::WaitFor(queue.changed, lock, plat::kInfinite, [&] { return queue.started == 1; });
    CloseHandle(thread);
}

}  // namespace

void QueueInitAnswer(const PacketReader& answer, HWND frame) {
    if (answer.Length() == 0) return;
    InitQueue& queue = TheInitQueue();
    std::unique_lock lock(queue.lock);
    // Queued before the worker is started, so the first answer is already there when the thread
    // looks.
    queue.answers.push_back({std::string(answer.BytesFrom(0)), frame});
    queue.changed.notify_all();
    StartWorker(queue, lock);
}
