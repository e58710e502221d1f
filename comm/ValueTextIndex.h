#pragma once
// The list of the value-text files in the settings folder:
// "NegativeIndex.ini", section "SHOWVALUE", one key per market (its market
// key) whose value names the market's file, empty for "<key>.ini". The
// server sends the list and the files it names; the terminal asks for them
// and reads them.

#include <vector>

#include "platform/base/CString.h"

class ValueTextIndex {
public:
    static constexpr char kFileName[] = "NegativeIndex.ini";
    static constexpr char kSection[] = "SHOWVALUE";

    struct Market {
        CString key;
        CString file;
    };

    // The listed markets in file order; none when the list is missing. A
    // market whose file is not a bare file name is left out (logged).
    static std::vector<Market> Markets();
    // The file a market's key names with an empty value.
    static CString DefaultFile(const CString& key) { return key + ".ini"; }
    // Whether the file is the list or one it names (case aside).
    static bool IsValueTextFile(const CString& fileName);
};
