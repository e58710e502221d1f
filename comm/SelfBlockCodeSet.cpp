#include "grid/SelfBlockCodeSet.h"

std::set<CString>& SelfBlockCodeSet() {
    static std::set<CString> codes;
    return codes;
}
