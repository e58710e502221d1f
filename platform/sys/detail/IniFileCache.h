#pragma once
// The parsed INI files of the process, one entry per file, each with its
// own lock. An entry is used again only while the file on disk has the
// same inode, size and modification time; while that time is too recent
// to tell a later change of the same size apart, the bytes are compared
// as well. Writes go through to disk at once (replacing the file
// atomically) and update the entry, so a read after a write sees it and
// two threads writing one file lose nothing.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sys/detail/IniDocument.h"

namespace plat::detail {

class IniFileCache {
public:
    using Edit = std::function<bool(IniDocument&)>;

    // A file whose writes a thread holds back (ProfileBatch): the document
    // as that thread sees it and the edits that made it, which the commit
    // applies again to the file as it is then, so that other threads'
    // writes meanwhile stay. Edits own what they write.
    struct HeldFile {
        std::string path;
        IniDocument document;
        // Whether the file is there as the thread sees it.
        bool exists = false;
        // Started empty: the file goes at the commit unless written.
        bool emptied = false;
        std::vector<Edit> edits;
    };
    // By cache key.
    using HeldFiles = std::map<std::string, HeldFile>;

    static IniFileCache& Instance();

    // Runs read on the file (a program path) as it is on disk now, empty
    // when missing or unreadable; returns whether it could be read. A file
    // the thread holds is read as held.
    bool Read(std::string_view path, const std::function<void(const IniDocument&)>& read);
    // Runs edit on the file as it is on disk now, under the file's lock,
    // and writes the file when the edit changed it (creating it when its
    // folder exists). False with the last error set when the file exists
    // but cannot be read, or writing failed. While the thread holds its
    // writes, the edit goes to the held file instead.
    bool Write(std::string_view path, const Edit& edit);

    // The files whose writes this thread holds back from now on (null:
    // none); returns the ones before.
    static HeldFiles* HoldWrites(HeldFiles* files);
    // The held file; null when the thread holds none of that path.
    static const HeldFile* FindHeld(std::string_view path);
    // Holds the file as empty.
    static void HoldEmpty(HeldFiles& files, std::string_view path);
    // Writes each held file once (deletes an emptied one that was not
    // written); false with the last error set at the first that fails,
    // whose path goes to failed.
    bool WriteHeld(const HeldFiles& files, std::string* failed);

private:
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::mutex lock;
        std::optional<Stamp> stamp;   // of the file that file holds; none: load again
        std::int64_t verifiedAtNs = 0;  // wall time at which the bytes were known to match
        IniDocument file;
    };

    enum class FileState { Missing, Read, Unreadable };

    // Changes the file under its lock: edit gets the document as on disk
    // and says whether it changed it; an empty result with remove set
    // deletes the file.
    bool Change(std::string_view path, const Edit& edit, bool remove);
    // Holds the file with the edit applied.
    bool HoldWrite(HeldFiles& files, std::string_view path, const Edit& edit);

    std::shared_ptr<Entry> EntryFor(const std::filesystem::path& host);
    // Brings the entry up to date with the disk (empty unless Read).
    static FileState Refresh(Entry& entry, const std::filesystem::path& host);

    std::mutex lock_;
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries_;
};

}  // namespace plat::detail
