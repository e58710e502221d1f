#include <cstdio>

// The terminal's entry point. The layers below it are being built one by
// one; until the application object exists the program only reports that.
int main() {
    std::puts("jolenstar: the application layers are not built yet; nothing to run.");
    return 0;
}
