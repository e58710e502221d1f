#pragma once
// The local information search: walks the information folders that the
// path definition files name, reads their index files and appends the
// records that match to a favourites file. It runs on the search's worker
// thread; it touches no window (the path of each file it reads goes to a
// callback) and stops between files and records once the search state asks
// it to.

#include <atomic>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoIndexApi.h"
#include "platform/base/CString.h"
#include "platform/sys/CFile.h"
#include "platform/base/WinTypes.h"

// What a search looks for and where its hits go.
struct InfoSearchTarget {
    // Every word must occur in a title (with byAuthor, in the author of
    // an item with attachments, the only items that name one); without
    // words, the dates.
    std::vector<CString> keywords;
    bool byAuthor = false;
    // yyyymmdd, both included.
    LONG from = 0;
    LONG to = 0;
    CString resultFile;
    // Told the path of every index file read; may be empty.
    std::function<void(const CString& path)> status;
    // The search state (disk/info/InfoIndexApi.h); its stop values end the
    // search. May be null.
    const std::atomic<int>* state = nullptr;
};

class InfoFolderSearch {
public:
    // The search's favourites file is read once here: items it already
    // holds (the same title, date, time, content file and path entry) are
    // not added again.
    explicit InfoFolderSearch(const InfoSearchTarget& target);

    // Every path entry of "infopath.ini", then of "InfoTree.ini" (settings
    // folder): sections from the last to the first, their keys in order;
    // a value of at least two ";" fields names the folder "InfoData\"
    // section "\" key, searched for files of the extension of its first
    // field.
    void SearchPathFiles();
    // The folder ("/" taken as "\") and its sub-folders: each file of the
    // extension (with its dot, letter case aside) is read and its matching
    // records are appended with the path entry "%s特色资讯路径", section,
    // key and ini name. Nothing for a missing folder, or without keywords
    // and dates.
    void SearchIndexFiles(const CString& folder, const CString& section, const CString& key, const CString& iniName,
                          const CString& extension);
    // The hits appended so far. Both searches above have appended all of
    // theirs when they return.
    int HitCount() const { return m_nHits; }

private:
    bool Stopped() const { return IsInfoSearchStopped(m_target.state); }
    void SearchPathFile(const CString& iniName);
    void SearchFolder(const CString& folder, const CString& section, const CString& key, const CString& iniName,
                      const CString& extension);
    void SearchIndexFile(const CString& path, const CString& section, const CString& key, const CString& iniName);
    // Appends the hits kept so far to the result file, opened on the first
    // hits and kept open while the search lives; the hits are kept in
    // memory between appends, so the file grows by many records at a time.
    void WriteHits();

    const InfoSearchTarget& m_target;
    std::unordered_set<std::string> m_held;
    std::vector<InfoFavRecord> m_pending;
    CFile m_result;
    int m_nHits = 0;
};
