#pragma once
// Changes to some entries of the program folder (folders or files, named
// relative to it) that are kept together or not at all, even when the
// writer is killed part way. One writer at a time: a writer claims the
// folder with a journal naming its process, and while that process runs
// no other may claim it. Begin claims, copies the entries aside and
// records them in the journal, which is marked whole once the copies
// are; Commit turns the journal back into the claim, then drops the
// copies; Undo puts the copies back, and keeps the journal and the
// copies for the next start unless every entry is back. Recover, run at
// the start of every program that reads or writes the entries, undoes a
// whole journal whose writer no longer runs, so a reader finds the
// entries as they were or as committed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/OwnedJournal.h"
#include "platform/base/WinTypes.h"

class FolderRollback {
public:
    // What stands in the way of a writer once Recover has run.
    struct Holder {
        enum class State {
            kNone,         // nothing: the folder is free (or, for Claim, ours)
            kWriterRuns,   // writer, another process that runs, holds it
            kUnrecovered,  // what a writer left could not be undone yet
            kUnwritable,   // for Claim: the journal cannot be written
        };
        State state = State::kNone;
        DWORD writer = 0;
    };

    // entries: relative paths with "/" separators; names the journal
    // holds are taken only when they are among them.
    explicit FolderRollback(std::vector<std::string> entries);
    // Undoes what is not committed, and gives up the claim.
    ~FolderRollback();
    FolderRollback(const FolderRollback&) = delete;
    FolderRollback& operator=(const FolderRollback&) = delete;

    // Recover, then a journal naming this process and no change yet:
    // other writers are refused until the process ends or the object
    // that holds the claim goes.
    Holder Claim();
    // Claims the folder and copies the entries aside; false (nothing kept
    // aside) when the folder is held or they cannot be.
    bool Begin();
    // The changes since Begin stay; false (still open) when the journal
    // can neither be replaced nor removed.
    bool Commit();
    // The entries are as they were at Begin; false when one could not be
    // put back, which the next Recover does.
    bool Undo();

    // Puts right the entries of a writer that died with its journal open
    // and removes copies no journal names; a journal that cannot be read
    // or names anything else is dropped untouched.
    Holder Recover() const;

private:
    struct Entry {
        std::string name;
        bool existed = false;
    };

    bool Takes(std::string_view name) const;
    // The journal's text, taking only names of these entries.
    std::optional<OwnedJournal> Parse(std::string_view text) const;
    static bool WriteJournal(const std::vector<Entry>& entries, bool whole);
    Holder RecoverLocked() const;
    void Release();
    static bool Restore(const std::vector<Entry>& entries);
    static bool PutBack(const Entry& entry, std::size_t index);
    static bool Drop();

    std::vector<Entry> entries_;
    bool claimed_ = false;
    bool open_ = false;
};
