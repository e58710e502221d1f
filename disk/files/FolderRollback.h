#pragma once
// Changes to some entries of the program folder (folders or files, named
// relative to it) that are kept together or not at all, even when the
// writer is killed part way. Begin copies the entries aside and records
// them, with the writer's process, in a journal that is marked whole once
// the copies are; Commit drops the journal, then the copies; Undo puts the
// copies back. Recover, run before anything reads the local data
// (InitLocalDataPaths), undoes a whole journal whose writer no longer
// runs, so a reader finds the entries as they were or as committed.

#include <string>
#include <vector>

class FolderRollback {
public:
    // entries: relative paths with "/" separators, no "..".
    explicit FolderRollback(std::vector<std::string> entries);
    // Undoes what is not committed.
    ~FolderRollback();
    FolderRollback(const FolderRollback&) = delete;
    FolderRollback& operator=(const FolderRollback&) = delete;

    // Copies the entries aside; false (nothing kept aside, no journal)
    // when they cannot be.
    bool Begin();
    // The changes since Begin stay.
    void Commit();
    // The entries are as they were at Begin.
    void Undo();
    bool IsOpen() const { return open_; }

    // Puts right the entries of a writer that died with its journal open.
    static void Recover();

private:
    struct Entry {
        std::string name;
        bool existed = false;
    };

    bool WriteJournal(bool whole) const;
    void Restore() const;
    static void Drop();

    std::vector<Entry> entries_;
    bool open_ = false;
};
