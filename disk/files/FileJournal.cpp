#include "disk/files/FileJournal.h"

#include <algorithm>
#include <string>

#include "disk/files/FileAt.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/base/Fnv1aHash.h"
#include "platform/sys/CFile.h"

namespace filejournal {

// The journal ends with: magic, where the journal starts, the file's
// length after the commit, and a checksum of the entries and those two.
constexpr std::uint64_t kMagic = 0x314C4E524A534A21ull;  // "!JSJRNL1"
constexpr LONGLONG kTrailerSize = 32;

// A journal cut short by a dead process never passes.
std::uint64_t Checksum(std::string_view entries, LONGLONG start, LONGLONG length) {
    plat::Fnv1aHash hash;
    hash.AddText(entries);
    hash.AddBytes(&start, sizeof start);
    hash.AddBytes(&length, sizeof length);
    return hash.Value();
}

void CutBack(CFile& file, LONGLONG length) {
    try {
        file.SetLength(static_cast<ULONGLONG>(length));
    } catch (CFileException* error) {
        error->Delete();
    }
}

// The entries of a whole journal whose trailer ends the file's size bytes;
// false for anything else.
bool ReadJournal(CFile& file, LONGLONG size, std::string& entries, LONGLONG& start, LONGLONG& length) {
    if (size < kTrailerSize) return false;
    std::string trailer(kTrailerSize, '\0');
    if (!ReadFileAt(file, size - kTrailerSize, trailer.data(), trailer.size())) return false;
    plat::ByteReader in(trailer);
    const std::uint64_t magic = in.U64();
    start = in.I64();
    length = in.I64();
    const std::uint64_t checksum = in.U64();
    if (magic != kMagic || start < 0 || start > size - kTrailerSize || length < 0 || length > start) return false;
    entries.assign(static_cast<std::size_t>(size - kTrailerSize - start), '\0');
    return ReadFileAt(file, start, entries.data(), entries.size()) && Checksum(entries, start, length) == checksum;
}

}  // namespace filejournal

void FileJournal::Write(LONGLONG offset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    changes_.push_back({offset, std::vector<BYTE>(bytes, bytes + size)});
}

LONGLONG FileJournal::EndOfChanges() const {
    LONGLONG end = 0;
    for (const Change& change : changes_) {
        end = std::max(end, change.offset + static_cast<LONGLONG>(change.bytes.size()));
    }
    return end;
}

void FileJournal::Commit(CFile& file) const {
    const auto before = static_cast<LONGLONG>(file.GetLength());
    const LONGLONG after = length_.value_or(std::max(before, EndOfChanges()));
    const LONGLONG start = std::max({before, after, EndOfChanges()});
    plat::ByteWriter journal;
    std::vector<const Change*> inPlace;
    std::vector<const Change*> beyond;
    LONGLONG reached = before;
    // Where the in-place changes so far end: a later change past the old
    // end that starts before it would be overwritten by them, so it goes
    // with them, in its turn.
    LONGLONG inPlaceEnd = before;
    try {
        for (const Change& change : changes_) {
            if (change.offset >= inPlaceEnd) {
                beyond.push_back(&change);
                if (!change.bytes.empty()) {
                    reached = std::max(reached, change.offset + static_cast<LONGLONG>(change.bytes.size()));
                }
                continue;
            }
            journal.I64(change.offset);
            journal.U32(static_cast<std::uint32_t>(change.bytes.size()));
            journal.Bytes(change.bytes.data(), change.bytes.size());
            inPlace.push_back(&change);
            inPlaceEnd = std::max(inPlaceEnd, change.offset + static_cast<LONGLONG>(change.bytes.size()));
        }
        WriteBeyondEnd(file, beyond);
        if (!inPlace.empty()) {
            const std::uint64_t checksum = filejournal::Checksum(journal.Data(), start, after);
            journal.U64(filejournal::kMagic);
            journal.I64(start);
            journal.I64(after);
            journal.U64(checksum);
            WriteFileAt(file, start, journal.Data().data(), journal.Size());
        }
    } catch (CFileException*) {
        filejournal::CutBack(file, before);
        throw;
    }
    for (const Change* change : inPlace) WriteFileAt(file, change->offset, change->bytes.data(), change->bytes.size());
    // Without a journal the file is as long as the writes left it: cut or
    // grown only when it is to be of another length.
    if (!inPlace.empty() || after != reached) file.SetLength(static_cast<ULONGLONG>(after));
}

void FileJournal::WriteBeyondEnd(CFile& file, const std::vector<const Change*>& changes) {
    for (std::size_t first = 0; first < changes.size();) {
        LONGLONG end = changes[first]->offset + static_cast<LONGLONG>(changes[first]->bytes.size());
        std::size_t last = first + 1;
        while (last < changes.size() && changes[last]->offset == end) {
            end += static_cast<LONGLONG>(changes[last]->bytes.size());
            ++last;
        }
        if (last == first + 1) {
            WriteFileAt(file, changes[first]->offset, changes[first]->bytes.data(), changes[first]->bytes.size());
        } else {
            plat::ByteWriter run;
            for (std::size_t k = first; k < last; ++k) run.Bytes(changes[k]->bytes.data(), changes[k]->bytes.size());
            WriteFileAt(file, changes[first]->offset, run.Data().data(), run.Size());
        }
        first = last;
    }
}

bool FileJournal::Recover(CFile& file) {
    std::string entries;
    LONGLONG start = 0;
    LONGLONG length = 0;
    if (!filejournal::ReadJournal(file, static_cast<LONGLONG>(file.GetLength()), entries, start, length)) return false;
    FileJournal journal;
    plat::ByteReader in(entries);
    while (in.Remaining() != 0) {
        const LONGLONG offset = in.I64();
        const std::uint32_t size = in.U32();
        const std::string_view bytes = in.View(size);
        // Entries lie before the journal; anything else is not ours. The
        // start is not negative and the size 32 bits: no sum overflows.
        if (!in.Ok() || offset < 0 || offset > start - static_cast<LONGLONG>(size)) return false;
        journal.Write(offset, bytes.data(), bytes.size());
    }
    for (const Change& change : journal.changes_) {
        WriteFileAt(file, change.offset, change.bytes.data(), change.bytes.size());
    }
    file.SetLength(static_cast<ULONGLONG>(length));
    return true;
}
