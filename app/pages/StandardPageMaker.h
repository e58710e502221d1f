#pragma once
// Makes the standard pages as the terminal makes a page: the application
// started headless on the program folder of $JOLENSTAR_HOME, each page a
// new page of its page type's template whose view takes the page's record
// and opens it, saved through its document and entered in the page
// registry as the page commands write an entry, then closed. What a page
// is made of is what the program's own views write of themselves.

#include <memory>
#include <optional>
#include <string>

#include "platform/win/ModalHook.h"

class SnapshotTerminal;
struct StandardPage;

class StandardPageMaker {
public:
    StandardPageMaker();
    ~StandardPageMaker();
    StandardPageMaker(const StandardPageMaker&) = delete;
    StandardPageMaker& operator=(const StandardPageMaker&) = delete;

    // The page's registry section (its lines "key=value", each ended by a
    // zero) and its page file; false, with the reason in error, when the
    // page could not be made.
    bool Make(const StandardPage& page, std::string& section, std::string& file, std::string& error);

private:
    // Every box and dialog of the headless run is answered at once.
    std::optional<plat::ModalHook::Scope> answers_;
    std::unique_ptr<SnapshotTerminal> terminal_;
};
