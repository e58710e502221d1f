#pragma once
// The record of an update being installed, so that one killed half way is
// put right at the next start: written whole before the first download,
// it lists every file of the update and whether it replaces one. Each
// replaced file is copied to "<name>.old" before the new one is copied
// over it, so a whole version of every listed name survives a kill. Once all
// are in, the record is marked done, then the kept files and the parts go.
// At the next start a record not marked done is undone (every kept file
// put back, every new file, every part and every download's partial file
// removed), one marked done is
// finished; a record whose installer still runs is left alone.

#include <string>
#include <vector>

#include "platform/base/CString.h"

class UpdateJournal {
public:
    // A file downloaded and not yet in place, and a replaced file kept.
    static constexpr char kPartSuffix[] = ".part";
    static constexpr char kOldSuffix[] = ".old";

    struct Entry {
        CString name;
        bool replaces = false;
    };

    // folder: a program path ending in "\".
    explicit UpdateJournal(CString folder);

    // Writes the record of the entries; false when it cannot be written
    // (then nothing may be downloaded).
    bool Begin(const std::vector<Entry>& entries);
    // Every file is in place: from here the update stays installed.
    bool MarkDone();
    // Removes the kept files, the parts and the record.
    void Finish();
    // Puts every listed file back as it was and removes the record.
    void Undo();

    // Puts right an update a killed installer left in the folder.
    static void Recover(const CString& folder);

private:
    CString PathOf(const CString& name, LPCTSTR suffix = "") const;
    CString Path() const;
    bool Write(bool done);
    // Removes the entry's part and the partial file of its download.
    void RemoveParts(const Entry& entry) const;

    CString m_folder;
    std::vector<Entry> m_entries;
};
