#pragma once
// The headless screen the settings dialogs' benchmarks open their dialogs
// on: a program folder of their own, the settings' items, a 1280 x 1024
// screen and a window on it that owns the dialogs, made once.

class CWnd;

namespace toolsbench {

CWnd* BenchOwner();

}  // namespace toolsbench
