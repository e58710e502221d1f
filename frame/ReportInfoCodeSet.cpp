/*
 * Keeps one program-wide set of codes, replaced as a whole by each answer and searched by exact
 * text.
 */
#include "frame/ReportInfoCodeSet.h"

#include <set>
#include <string>

#include "comm/StockCode.h"
#include "platform/base/TextPiecesApi.h"

namespace {

constexpr std::size_t kCodeLength = 6;

std::set<std::string>& Codes() {
    static std::set<std::string> codes;
    return codes;
}

}  // namespace

void StoreReportInfoCodes(std::string_view text) {
    // Text after the first zero byte is dropped; without one, find returns npos and all is kept.
    text = text.substr(0, text.find('\0'));
    std::set<std::string> codes;
    const auto take = [&](std::string_view line) { codes.emplace(line.substr(0, kCodeLength)); };
    plat::ForEachPiece(text, "\r\n", take);
    Codes() = std::move(codes);
}

bool HasReportInfo(const StockCode& code) { return Codes().count(std::string(code.CodeView().substr(0, kCodeLength))) != 0; }
