#pragma once
// The program's run log as the platform layer reaches it: the program
// installs its writer once; lines written while none is installed (in
// tests of the platform alone) go nowhere.

namespace plat {

using RunLogWriter = void (*)(const char* text);

// Any thread; null removes the writer.
void SetRunLogWriter(RunLogWriter writer);
// Any thread: one line of GBK text; false when no writer is installed.
bool WriteRunLogLine(const char* text);

}  // namespace plat
