#pragma once
// The program-wide clean-up the main frame runs as it closes when ending
// its own process failed: what the page frames share for the whole
// program is released, each holder cleared after its object goes.

// In this order: the market tables with their code map, the shared
// reader and the finance, ex-rights and broker tables; the chat library;
// the plug-in libraries; the navigator bar; the news tickers.
void ReleaseProgramObjects();
