/*
 * Measures how long the keyboard spirit takes to answer typed text over a made-up list of
 * securities. SpiritScreen sets up what a run needs: a headless backend, four market tables, an
 * owner window and the spirit opened through the library's exported entry. RunKeystrokes sends
 * characters to the spirit's edit window, while SearchOnly calls SpiritSearch directly. The
 * backend, the tables and the library are shared by the whole process, so only one SpiritScreen
 * should live at a time.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "formula/CompManRequest.h"
#include "formula/KeyboardSpiritInput.h"
#include "outside/compman/CompManEntries.h"
#include "outside/compman/detail/CKeyboardSpiritWnd.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "outside/compman/detail/FormulaStore.h"
#include "outside/compman/detail/SpiritCommandTable.h"
#include "outside/compman/detail/SpiritMarkets.h"
#include "outside/compman/detail/SpiritSearch.h"
#include "platform/base/GbkText.h"
#include "platform/core/LibraryApi.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"

namespace spiritbench {

// Characters the security names are made of, two to a name plus a common
// ending, so a typed character is contained in many names.
constexpr const char* kNameCharacters[] = {"中", "国", "华", "东", "南", "西", "北", "金", "银", "科",
                                           "技", "能", "源", "电", "力", "化", "工", "钢", "铁", "汽",
                                           "车", "医", "药", "信", "息", "通", "讯", "航", "空", "海"};
constexpr const char* kNameEndings[] = {"股份", "集团", "控股", "实业"};
constexpr int kCharacterCount = static_cast<int>(std::size(kNameCharacters));

// count securities in four markets on a headless screen, and the spirit
// opened for an owner window.
class SpiritScreen {
public:
    // The backend comes first because the windows made below need it, and tables left from before
    // are dropped. count is divided by four and any remainder is lost: 10000 gives 2500 securities
    // to each market, numbered from 0, 2500, 5000 and 7500.
    explicit SpiritScreen(int count) {
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
        DestroyAllMarketTables();
        const WORD types[] = {0x1100, 0x1200, 0x2100, 0x4100};
        for (int m = 0; m < 4; ++m) AddMarket(types[m], m * (count / 4), count / 4);
        owner_ = MakeOwner();
        const HMODULE module = LoadLibrary(kCompManModule);
        const auto open = reinterpret_cast<ZelOpenExpressProc>(GetProcAddress(module, kZelOpenExpressEntry));
        KeyboardSpiritInput input;
        input.popup = {0, 400, 600, 400};
        input.window = owner_;
        input.flags = 0x0C;
        CompManRequest request(kCompManKeyboardSpirit);
        request.first = const_cast<char*>("");
        request.second = &input;
        open(kCompManSpiritCode, &request);
        edit_ = GetDlgItem(CompManLibrary::Instance().Spirit()->m_hWnd, CKeyboardSpiritWnd::kEditId);
    }
    // Takes down the user before the used: the library with its spirit, then the owner window,
    // then the tables.
    ~SpiritScreen() {
        CompManLibrary::Instance().Reset();
        DestroyWindow(owner_);
        DestroyAllMarketTables();
    }

    // Sends one WM_CHAR for each byte, so a Chinese character in GBK arrives as two messages. The
    // cast to BYTE keeps a byte such as 0xBD from being sign-extended where char is signed.
    void Type(std::string_view text) const {
        for (char byte : text) SendMessage(edit_, WM_CHAR, static_cast<BYTE>(byte), 1);
    }
    std::size_t Matches() const { return CompManLibrary::Instance().Spirit()->Matches().size(); }

private:
    static HWND MakeOwner() {
        WNDCLASS cls;
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = "SpiritBenchOwner";
        RegisterClass(&cls);
        return CreateWindowEx(0, cls.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
    }

    static void AddMarket(WORD type, int first, int count) {
        auto table = std::make_unique<CMarketTable>(type);
        table->marketImage.header.marketType = type;
        table->marketImage.header.subMarketCount = 1;
        SubMarketRecord& sub = table->marketImage.subMarkets[0];
        CopyFixedText(sub.name, sizeof sub.name, "市场");
        CopyFixedText(table->marketImage.subMarketNames[0], kSubMarketNameLength, "市场");
        sub.subMarketType = static_cast<WORD>(type | 1);
        // The field is a signed 16-bit number, so one market can take at most 32767 securities.
        sub.stockCount = static_cast<std::int16_t>(count);
        table->ResizeStocks(static_cast<WORD>(count));
        for (int i = 0; i < count; ++i) {
            const int n = first + i;
            char code[16];
            std::snprintf(code, sizeof code, "%06d", 600000 + n);
            const int a = n % kCharacterCount;
            const int b = n / kCharacterCount % kCharacterCount;
            // For n = 2500, a is 10 and b is 23, giving the code 602500, the name 技信股份 and the
            // initials KXGF. The initials come from the indexes, not from how the characters are
            // read. Names repeat after 900 securities, since 30 times 30 is also a multiple of 4.
            const std::string name = std::string(kNameCharacters[a]) + kNameCharacters[b] + kNameEndings[n % 4];
            const std::string initials{static_cast<char>('A' + a % 26), static_cast<char>('A' + b % 26), 'G', 'F'};
            CStockInfo* record = table->GetStock(i);
            record->code.marketType = sub.subMarketType;
            record->code.SetCode(code);
            record->SetName(name);
            CopyFixedText(record->initials, sizeof record->initials, initials);
            table->AddStockKeys(code, name, initials, i);
        }
        RegisterMarketTable(std::move(table));
    }

    HWND owner_{};
    HWND edit_{};
};

// Where the last character of a text starts.
std::size_t LastCharacterStart(std::string_view text) {
    // Walks from the front, because a byte alone does not tell whether it begins a GBK character.
    // 中国石油 has starts at 0, 2, 4 and 6, so the result is 6; an empty text gives 0.
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); at += plat::GbkCharLength(text, at)) start = at;
    return start;
}

// One keystroke: the last character of the text typed after the rest, and
// taken back, each followed by the search and the list's refill.
void RunKeystrokes(benchmark::State& state, std::string_view text) {
    const SpiritScreen screen(static_cast<int>(state.range(0)));
    const std::size_t last = LastCharacterStart(text);
    screen.Type(text);
    // Counted while the whole text is in the edit; the backspace below then sets the state that
    // each round starts from and returns to.
    state.counters["matches"] = static_cast<double>(screen.Matches());
    screen.Type("\b");
    for (auto _ : state) {
        screen.Type(text.substr(last));
        screen.Type("\b");
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

// The search alone, without the window, for the same texts.
void SearchOnly(benchmark::State& state, const char* text) {
    // Nothing is typed here. The screen is kept for the market tables its constructor registers,
    // and being declared first it outlives the search objects.
    const SpiritScreen screen(static_cast<int>(state.range(0)));
    const compman::SpiritMarkets markets;
    const compman::SpiritCommandTable commands;
    compman::FormulaStore formulas;
    const compman::SpiritSearch search(markets, commands, formulas);
    for (auto _ : state) benchmark::DoNotOptimize(search.Find(text, compman::SpiritFilter()));
}

// The codes run from 600000 to 609999, so 100 of them begin with 6001.
void SearchCodePrefix(benchmark::State& state) { SearchOnly(state, "6001"); }
BENCHMARK(SearchCodePrefix)->Arg(10000)->Unit(benchmark::kMicrosecond);

void SearchChineseCharacter(benchmark::State& state) { SearchOnly(state, "金"); }
BENCHMARK(SearchChineseCharacter)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The only character is also the last, so each round starts from an empty edit, and every code
// begins with 6.
void TypeCodeDigit(benchmark::State& state) { RunKeystrokes(state, "6"); }
BENCHMARK(TypeCodeDigit)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TypeCodePrefix(benchmark::State& state) { RunKeystrokes(state, "6001"); }
BENCHMARK(TypeCodePrefix)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The initials begin with AB for 46 of the 10000 securities, because indexes 26 and 27 also give A
// and B.
void TypeInitials(benchmark::State& state) { RunKeystrokes(state, "AB"); }
BENCHMARK(TypeInitials)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TypeChineseCharacter(benchmark::State& state) { RunKeystrokes(state, "金"); }
BENCHMARK(TypeChineseCharacter)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Neither 石 nor 油 is among the name characters or endings, so no security's name contains this
// text.
void TypeNameWithoutMatch(benchmark::State& state) { RunKeystrokes(state, "中国石油"); }
BENCHMARK(TypeNameWithoutMatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace spiritbench
