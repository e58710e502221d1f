#pragma once
// The program-wide clean-up the main frame runs as it closes when ending
// its own process failed: what the page frames share for the whole
// program is released, each holder cleared after its object goes.

// In this order: the market tables with their code map; the status
// window; the shared reader and the finance, ex-rights and broker tables;
// the formula manager's windows and library; the download library; the
// chat library; the plug-in libraries; the navigator bar; the history
// window; the program's one-of-a-kind dialogs; the offline provider with its session; the
// transfer progress window; the news tickers. Safe to run again.
void ReleaseProgramObjects();
