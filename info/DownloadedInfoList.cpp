/*
 * Splits a downloaded text at its end markers and turns each piece into an index record plus its
 * content.
 */
#include "info/DownloadedInfoList.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "comm/FixedText.h"

namespace {

constexpr char kNewsEnd[] = "<!--NewsEnd-->";
// The marker and the line break after it.
constexpr int kNewsEndSkip = 16;
constexpr std::size_t kMaxDownloadedItems = 256;

DownloadedInfoItem MakeDownloadedItem(const CString& item, std::size_t position) {
    DownloadedInfoItem made;
    // Just the first two semicolons split: "20240315093005;T;a;b" gives date 20240315, time 93005,
    // title "T" and content "a;b". A missing part stays empty.
    const int first = item.Find(';');
    const CString stamp = first < 0 ? item : item.Left(first);
    const CString rest = first < 0 ? CString() : item.Mid(first + 1);
    const int second = rest.Find(';');
    const CString title = second < 0 ? rest : rest.Left(second);
    made.content = second < 0 ? CString() : rest.Mid(second + 1);
    const LONG date = std::atol(stamp.Left(8));
    const LONG time = stamp.GetLength() >= 6 ? std::atol(stamp.Right(6)) : 0;
    std::memcpy(made.record.bytes + InfoIndexRecord::kDateOffset, &date, sizeof date);
    std::memcpy(made.record.bytes + InfoIndexRecord::kTimeOffset, &time, sizeof time);
    CopyFixedText(reinterpret_cast<char*>(made.record.bytes + InfoIndexRecord::kTitleOffset),
                  InfoIndexRecord::kTitleSize - 1, title.GetString());
    made.record.bytes[InfoIndexRecord::kSize - 1] = static_cast<BYTE>(position);
    return made;
}

}  // namespace

std::vector<DownloadedInfoItem> ParseDownloadedInfoList(const CString& text) {
    std::vector<DownloadedInfoItem> items;
    CString rest = text;
    while (!rest.IsEmpty() && items.size() < kMaxDownloadedItems) {
        const int end = rest.Find(kNewsEnd);
        // Covers both a missing marker (-1) and an empty item (0); text after the last marker is
        // dropped.
        if (end <= 0) break;
        items.push_back(MakeDownloadedItem(rest.Left(end), items.size()));
        // Skips the marker's 14 bytes and a two-byte line break.
        rest = rest.Mid(end + kNewsEndSkip);
    }
    return items;
}
