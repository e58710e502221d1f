/*
 * Holds the single layout in a function-local static, built on the first call.
 */
#include "widgets/PrintLayout.h"

PrintLayout* GetDrawSettings() {
    static PrintLayout layout;
    return &layout;
}
