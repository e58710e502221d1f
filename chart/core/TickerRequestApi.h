#pragma once
// The status bar's index tickers are asked for through the dispatcher: at
// once, so that a page's waiting send is neither replaced nor replacing,
// and without code lists, which would reset the server's pushes of the
// page's stocks. The local files answer them too. The shell's sender of
// the tickers' requests (ShellServices).

void SendTickerRequests();
