#pragma once
// Changes to one file that take effect together, even when the process
// dies part way. Bytes that land beyond the file's end overwrite nothing
// and go straight there; the bytes that overwrite what the file holds go
// first, with a checksum, into a journal appended after everything, then
// to their places, and the file is cut to its new length, which drops the
// journal. A failure before the journal is whole cuts the file back: it is
// as it was. A journal left whole by a process that died is finished by
// Recover; one left incomplete changed nothing. The stored layouts of the
// files never see the journal.
//
// Callers hold the file's FileLock around Commit and Recover.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/base/WinTypes.h"

class CFile;

class FileJournal {
public:
    // Bytes to be written at offset (copied).
    void Write(LONGLONG offset, const void* data, std::size_t size);
    // The file's length after the commit; without it the file keeps its
    // length or grows to the end of the last change.
    void SetLength(LONGLONG length) { length_ = length; }

    // Makes the changes; throws the file's CFileException*. After a throw
    // the file is as it was, unless the journal was whole (see Recover).
    void Commit(CFile& file) const;
    // Finishes the journal a dead process left at the file's end; true
    // when there was one.
    static bool Recover(CFile& file);

private:
    struct Change {
        LONGLONG offset;
        std::vector<BYTE> bytes;
    };

    LONGLONG EndOfChanges() const;
    // Writes the changes in turn, each run of them that follow on one
    // another in one write.
    static void WriteBeyondEnd(CFile& file, const std::vector<const Change*>& changes);

    std::vector<Change> changes_;
    std::optional<LONGLONG> length_;
};
