/*
 * Sets up once what the grid benchmarks draw on, and hands out windows and shares of it.
 * OpenScreen points the program at a temporary folder, gives it a settings profile and installs a
 * headless backend. MakeScreenWindow runs OpenScreen first, so it can be called at any time, and
 * makes a new window on each call. BenchShare registers its market on first use but does not open
 * the screen itself. The once-only steps sit in function statics, which C++ initialises a single
 * time.
 */
#include "bench/grid/BenchScreen.h"

#include <stdlib.h>

#include <memory>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/OneShareMarket.h"
#include "tests/support/TemporaryFolder.h"

namespace gridbench {

void OpenScreen() {
    // Made first, so gone last: removed once the program ends.
    static const testsupport::TemporaryFolder folder;
    static const bool opened = [] {
        setenv("JOLENSTAR_HOME", folder.Path().c_str(), 1);
        GetPublicData()->InitDefaultItems();
        // Static, since SetApplicationProfile is handed its address and the lambda returns
        // straight after.
        static plat::AppProfile profile((GetAppPath(kPathSetting) + "JolenStar.ini").str());
        SetApplicationProfile(&profile);
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{kScreenWidth, kScreenHeight}));
        return true;
    }();
    (void)opened;
}

CWnd* MakeScreenWindow() {
    OpenScreen();
    static const bool registered = [] {
        WNDCLASS cls;
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = "BenchScreen";
        return RegisterClass(&cls) != 0;
    }();
    (void)registered;
    return CWnd::FromHandle(CreateWindowEx(0, "BenchScreen", "", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth,
                                           kScreenHeight, HWND(), HMENU(), HINSTANCE(), nullptr));
}

CStockInfo* BenchShare(const char* code, std::int32_t referencePrice) {
    static const bool registered = [] {
        std::vector<StockCode> codes;
        for (const char* text : {"600000", "600010", "600011", "600012"}) {
            codes.emplace_back();
            codes.back().marketType = 0x1101;
            codes.back().SetCode(text);
        }
        return testsupport::RegisterShareMarket(codes, 20240503, 0, "示例股份") != nullptr;
    }();
    (void)registered;
    StockCode wanted;
    wanted.marketType = 0x1101;
    wanted.SetCode(code);
    CStockInfo* stock = FindStockByCode(&wanted, FALSE);
    // The record is shared: a later call for the same code overwrites the reference price an
    // earlier caller set. A code that is not found gives null.
    if (stock != nullptr) stock->referencePrice = referencePrice;
    return stock;
}

}  // namespace gridbench
