#pragma once
// The program started headless for the page benchmarks, in a program
// folder of its own, every dialog cancelled, with one market of two stocks
// ("000001" and "000002"), or on the small sample market, which the
// offline provider answers from.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Handle.h"
#include "platform/win/ModalHook.h"
#include "shell/COrielApp.h"

class CDocument;
class CKxDoc;
class CKxMultiDocTemplate;
class CView;

namespace benchviews {

class BenchApp : public COrielApp {
protected:
    void EndOtherCopies() override {}
};

class PageProgram {
public:
    enum Market { kTwoStocks, kSampleMarket };

    explicit PageProgram(Market market = kTwoStocks);
    ~PageProgram();
    PageProgram(const PageProgram&) = delete;
    PageProgram& operator=(const PageProgram&) = delete;

    // A new page of the view class, its document.
    CKxDoc* Open(const char* viewClass, int pageType, LPCTSTR path = nullptr);
    static CView* FirstView(CDocument& document);
    static void Close(CDocument* document);

private:
    static void AddMarket();
    static void WriteSample();

    std::filesystem::path root_;
    std::optional<plat::ModalHook::Scope> hook_;
    BenchApp app_;
    std::vector<std::unique_ptr<CKxMultiDocTemplate>> templates_;
    std::vector<HWND> frames_;
};

}  // namespace benchviews
