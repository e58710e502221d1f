#pragma once
// The titles the publisher used last, newest first, at most 20: the key
// "SaveTitle" of section "SendInfoSaveTitle" in "JolenStar.ini", the
// separator ";,?." before each title in double quotes and after the last.

#include <vector>

#include "platform/base/CString.h"

class InfoTitleHistory {
public:
    static constexpr std::size_t kMaxTitles = 20;

    // Reads the saved titles; writes the key empty when there is none.
    void Load();
    // Puts the title first (once), keeps at most 20 and writes them.
    void Remember(const CString& title);
    // The titles, newest first, without their quotes.
    std::vector<CString> Titles() const;

private:
    void Save() const;

    // Each in its double quotes.
    std::vector<CString> m_quoted;
};
