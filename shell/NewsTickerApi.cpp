/*
 * Passes making and destroying tickers to ShellServices and holds the one remembered pointer,
 * which is cleared on destruction so it cannot dangle.
 */
#include "shell/NewsTickerApi.h"

#include "shell/ShellServices.h"

CWnd* CreateNewsTicker(CWnd* owner, CWnd* mainWindow, const NewsTickerCaptionPainter& painter) {
    return GetShellServices().createNewsTicker(owner, mainWindow, painter);
}

void DestroyNewsTickers() {
    GetShellServices().destroyNewsTickers();
    ProgramNewsTicker() = nullptr;
}

CWnd*& ProgramNewsTicker() {
    static CWnd* ticker = nullptr;
    return ticker;
}
