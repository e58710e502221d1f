#include "shell/NewsTickerApi.h"

namespace {

NewsTickerEntries& InstalledTickerEntries() {
    static NewsTickerEntries entries;
    return entries;
}

}  // namespace

void SetNewsTickerEntries(const NewsTickerEntries& entries) { InstalledTickerEntries() = entries; }

CWnd* CreateNewsTicker(CWnd* owner, CWnd* mainWindow, const NewsTickerCaptionPainter& painter) {
    const NewsTickerEntries& entries = InstalledTickerEntries();
    return entries.create != nullptr ? entries.create(owner, mainWindow, painter) : nullptr;
}

void DestroyNewsTickers() {
    const NewsTickerEntries& entries = InstalledTickerEntries();
    if (entries.destroyAll != nullptr) entries.destroyAll();
    ProgramNewsTicker() = nullptr;
}

CWnd*& ProgramNewsTicker() {
    static CWnd* ticker = nullptr;
    return ticker;
}
