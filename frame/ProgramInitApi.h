#pragma once
// The program-wide set-up that the first page frame runs once: the market,
// block, finance and ex-rights tables read from the local files, and the offline
// answer provider registered for the main window, so that requests no
// server channel takes are answered from the local files; its first
// answer, the two main indexes, reaches the status bar's tickers; then
// the higher layers' part (FrameServices::finishProgramSetUp). Main
// thread only.

class OfflineProviderTarget;

// 1 when it ran, 0 when it had run already.
int InitProgramOnce();
// The offline provider's registration, null before the set-up or when
// the provider could not be opened.
OfflineProviderTarget* ProgramOfflineTarget();
// Closes the registration's session and deletes the offline provider;
// nothing is answered offline afterwards.
void ReleaseOfflineProvider();
// The next page frame runs the set-up again, its registration renewed.
void RearmProgramInit();
