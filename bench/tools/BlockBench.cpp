// The block dialogs over 5000-stock blocks of a 10000-share market,
// timed in turns against hand-written loops (AlternatingRatio, processor
// time) and printed as "ratio":
// - "CombineAgainstHashSet": union and intersection of two blocks that
//   share half their stocks, against reading the same two files and
//   testing B's codes in a hash set of A's (goal: under 1.2);
// - "OpenManagerAgainstListFill": the block manager opened on its first
//   block "自选板块" holding 5000 stocks, against reading that file and
//   inserting the stocks' names into a list view (goal: under 1.5).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/ByteWriter.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/OneShareMarket.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/blocks/CBlockCalDlg.h"
#include "tools/blocks/CDlgBlockManager.h"

namespace blockbench {
namespace {

constexpr int kMarketShares = 10000;
constexpr int kBlockStocks = 5000;
constexpr char kSelfBlock[] = "自选板块";
// The manager's list of the chosen block's stocks.
constexpr int kManagerStockList = 1037;

StockCode ShareCode(int index) {
    StockCode code;
    code.marketType = 0x1101;
    code.SetCode(std::to_string(600000 + index));
    return code;
}

void MakeMarket() {
    std::vector<StockCode> codes;
    for (int i = 0; i < kMarketShares; ++i) codes.push_back(ShareCode(i));
    testsupport::RegisterShareMarket(codes, 20241213);
}

// Every step-th share from the first, kBlockStocks of them, in a
// scattered order.
void WriteBlock(const char* name, int first, int step) {
    plat::ByteWriter writer;
    writer.I32(kBlockFileMagic);
    for (int i = 0; i < kBlockStocks; ++i) {
        const StockCode code = ShareCode((first + step * ((i * 7919) % kBlockStocks)) % kMarketShares);
        writer.Bytes(&code, sizeof code);
    }
    plat::ReplaceFileContents(GetBlockStockFilePath(name).str(), writer.Take());
}

// A program folder with the market, the blocks "甲" (the even shares),
// "乙" (every share from 2500 on: half of them in "甲") and the self
// block, and a headless screen, made once.
HWND Screen() {
    static const testsupport::TemporaryFolder folder;
    static const HWND screen = [] {
        setenv("JOLENSTAR_HOME", folder.Path().c_str(), 1);
        GetPublicData()->InitDefaultItems();
        static plat::AppProfile profile((GetAppPath(kPathSetting) + "JolenStar.ini").str());
        SetApplicationProfile(&profile);
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1920, 1080}));
        static CWinApp app;
        MakeMarket();
        WriteBlock("甲", 0, 2);
        WriteBlock("乙", 2500, 1);
        WriteBlock(kSelfBlock, 1, 2);
        WNDCLASS cls;
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = "BlockBenchScreen";
        RegisterClass(&cls);
        return CreateWindowEx(0, "BlockBenchScreen", "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    }();
    return screen;
}

std::vector<StockCode> FileCodes(const char* name) {
    const std::optional<std::string> bytes = plat::ReadFileContents(GetBlockStockFilePath(name).str());
    std::vector<StockCode> codes;
    if (!bytes) return codes;
    codes.resize((bytes->size() - sizeof kBlockFileMagic) / sizeof(StockCode));
    std::memcpy(codes.data(), bytes->data() + sizeof kBlockFileMagic, codes.size() * sizeof(StockCode));
    return codes;
}

std::uint64_t CodeKey(const StockCode& code) {
    std::uint64_t key = 0;
    std::memcpy(&key, &code, sizeof key);
    return key;
}

// The same operation by hand: A's known stocks, a hash set of their codes
// and B's known stocks tested against it.
std::vector<CStockInfo*> CombineByHand(int operation) {
    std::vector<CStockInfo*> result;
    std::unordered_set<std::uint64_t> inA;
    const bool keepsMembers = operation == CBlockCalDlg::kIntersection;
    for (const StockCode& code : FileCodes("甲")) {
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        if (stock == nullptr) continue;
        inA.insert(CodeKey(code));
        if (!keepsMembers) result.push_back(stock);
    }
    for (const StockCode& code : FileCodes("乙")) {
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        if (stock != nullptr && (inA.count(CodeKey(code)) != 0) == keepsMembers) result.push_back(stock);
    }
    return result;
}

// Argument: the operation (union, intersection).
void CombineAgainstHashSet(benchmark::State& state) {
    Screen();
    const int operation = static_cast<int>(state.range(0));
    std::size_t rows = 0;
    auto dialog = [&] { rows += CBlockCalDlg::Combine(operation, "甲", "乙").size(); };
    auto byHand = [&] { rows += CombineByHand(operation).size(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(dialog, byHand);
    benchmark::DoNotOptimize(rows);
    state.counters["ratio"] = ratio.Median();
    state.counters["min"] = ratio.Min();
}
BENCHMARK(CombineAgainstHashSet)
    ->Arg(CBlockCalDlg::kUnion)
    ->Arg(CBlockCalDlg::kIntersection)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

void OpenManagerAgainstListFill(benchmark::State& state) {
    CWnd* screen = CWnd::FromHandle(Screen());
    int rows = 0;
    auto manager = [&] {
        CDlgBlockManager dialog(CDlgBlockManager::kUserBlocks, screen);
        dialog.Create(CDlgBlockManager::IDD, screen);
        rows += static_cast<CListCtrl*>(dialog.GetDlgItem(kManagerStockList))->GetItemCount();
        dialog.DestroyWindow();
    };
    auto byHand = [&] {
        CListCtrl list;
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 400), screen, 1);
        list.InsertColumn(0, "", LVCFMT_LEFT, 180);
        for (const StockCode& code : FileCodes(kSelfBlock)) {
            CStockInfo* stock = FindStockByCode(&code, FALSE);
            if (stock == nullptr) continue;
            const int row = list.InsertItem(list.GetItemCount(), stock->GetName());
            list.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        }
        rows += list.GetItemCount();
        list.DestroyWindow();
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(manager, byHand);
    benchmark::DoNotOptimize(rows);
    state.counters["ratio"] = ratio.Median();
    state.counters["min"] = ratio.Min();
}
BENCHMARK(OpenManagerAgainstListFill)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace blockbench
