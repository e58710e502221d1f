#include "frame/ReportInfoCodeSet.h"

#include <set>
#include <string>

#include "comm/StockCode.h"

namespace {

constexpr std::size_t kCodeLength = 6;

std::set<std::string>& Codes() {
    static std::set<std::string> codes;
    return codes;
}

}  // namespace

void StoreReportInfoCodes(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::set<std::string> codes;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) codes.emplace(line.substr(0, kCodeLength));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    Codes() = std::move(codes);
}

bool HasReportInfo(const StockCode& code) { return Codes().count(std::string(code.CodeView().substr(0, kCodeLength))) != 0; }
