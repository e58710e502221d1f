/*
 * Searches index files below the information folders and collects the matching records as
 * favourites in a result file. The work goes from ini file to section and key, to folder, to index
 * file, and each level asks for a stop. Matches pass through m_held, which starts with the keys of
 * the result file and grows with every new hit, so an item is taken once. New hits wait in
 * m_pending until WriteHits appends them, and both public searches end with WriteHits, so hits
 * found before a stop are still stored.
 */
#include "disk/info/InfoFolderSearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "comm/FixedText.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoIndexApi.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/sys/CFileException.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kSearchKeyFormat[] = "%s特色资讯路径";
constexpr char kSearchPathFiles[][16] = {"infopath.ini", "InfoTree.ini"};
// Hits kept before they are appended: about 64 KiB.
constexpr std::size_t kHitsPerWrite = 128;

// The folder with "\" separators and exactly one "\" at its end.
CString SearchFolderPath(CString folder) {
    folder.Replace('/', '\\');
    folder.TrimRight('\\');
    return folder + "\\";
}

// The extension of the template's file name, with its dot; empty without.
CString TemplateExtension(const CString& pathTemplate) {
    const int dot = pathTemplate.ReverseFind('.');
    // A dot before the last separator belongs to a folder: "a.b\c" has no extension, while
    // "a\b.idx" gives ".idx".
    if (dot < 0 || dot < pathTemplate.ReverseFind('\\') || dot < pathTemplate.ReverseFind('/')) return CString();
    return pathTemplate.Mid(dot);
}

// A link to a folder may lead back above itself: the walk leaves it.
bool IsFolderLink(const CString& path) {
    // With the error code the call does not throw; a path that cannot be examined counts as no
    // link.
    std::error_code error;
    return std::filesystem::is_symlink(plat::HostPath(path.GetString()), error);
}

bool HasExtension(const CString& name, const CString& extension) {
    // An empty extension matches exactly the names without a dot.
    return TemplateExtension(name).CompareNoCase(extension) == 0;
}

// A hit is another item than those of the result file unless its title,
// date, time, content file and path entry are all theirs: the items of
// many stocks share titles and dates.
std::string SearchHitKey(const InfoFavRecord& hit) {
    const CString file = hit.record.FileName();
    // The zero bytes keep the parts apart, so text moving from one part to the next cannot produce
    // an equal key.
    std::string key = FavoriteItemKey(hit.record) + '\0' + file.GetString() + '\0';
    // The entry fills its field when it is long: no terminator to stop at.
    key += FixedTextView(hit.pathEntry, InfoFavRecord::kPathEntrySize);
    return key;
}

void FilterInfoRecordsByAuthor(const InfoIndexRecord* records, int count, std::vector<const InfoIndexRecord*>& kept,
                               const std::vector<CString>& words, const std::atomic<int>* state) {
    for (int i = 0; i < count && !IsInfoSearchStopped(state); ++i) {
        const InfoIndexRecord& record = records[i];
        // Other record kinds are skipped before Author() is asked for.
        if (record.bytes[0] != InfoIndexRecord::kWithAttachments) continue;
        const CString author = record.Author();
        if (std::all_of(words.begin(), words.end(), [&](const CString& word) { return author.Find(word) >= 0; })) {
            // Only pointers are kept, so the records must outlive the list.
            kept.push_back(&record);
        }
    }
}

}  // namespace

// The target is held by reference and must outlive the search. The count is needed for the call
// only; a missing result file simply leaves m_held empty.
InfoFolderSearch::InfoFolderSearch(const InfoSearchTarget& target) : m_target(target) {
    int count = 0;
    for (const InfoFavRecord& held : ReadWholeRecordFile(&count, target.resultFile)) {
        m_held.insert(SearchHitKey(held));
    }
}

void InfoFolderSearch::SearchPathFiles() {
    for (const char* iniName : kSearchPathFiles) {
        if (Stopped()) break;
        SearchPathFile(iniName);
    }
    WriteHits();
}

void InfoFolderSearch::SearchPathFile(const CString& iniName) {
    const CString iniPath = GetAppPath(kPathSetting) + iniName;
    std::vector<CString> sections;
    // Without a section name the call lists the sections themselves; with one, below, it lists
    // that section's keys.
    IniReadSectionKeys(nullptr, sections, iniPath);
    const CString dataFolder = GetAppPath(kPathInfoData);
    for (auto section = sections.rbegin(); section != sections.rend() && !Stopped(); ++section) {
        std::vector<CString> keys;
        IniReadSectionKeys(*section, keys, iniPath);
        for (const CString& key : keys) {
            if (Stopped()) return;
            std::vector<CString> fields;
            SplitString(IniGetString(*section, key, "", iniPath), ";", fields);
            // The value needs two fields to count as a path entry, though only the first is used
            // here, for its extension.
            if (fields.size() < 2) continue;
            SearchFolder(dataFolder + *section + "\\" + key, *section, key, iniName, TemplateExtension(fields[0]));
        }
    }
}

void InfoFolderSearch::SearchIndexFiles(const CString& folder, const CString& section, const CString& key,
                                        const CString& iniName, const CString& extension) {
    SearchFolder(folder, section, key, iniName, extension);
    WriteHits();
}

void InfoFolderSearch::SearchFolder(const CString& folder, const CString& section, const CString& key,
                                    const CString& iniName, const CString& extension) {
    // Without keywords and with both dates 0 there is nothing to match, so the folders are not
    // walked at all. The test is repeated on each sub-folder, where it also catches a stop.
    if (Stopped() || (m_target.keywords.empty() && m_target.from == 0 && m_target.to == 0)) return;
    const CString root = SearchFolderPath(folder);
    CFileFind finder;
    BOOL more = finder.FindFile(root + "*.*");
    while (more && !Stopped()) {
        // FindNextFile makes the next entry current and tells whether another follows, so the
        // entry must still be handled when more turns FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        if (finder.IsDirectory()) {
            if (!IsFolderLink(finder.GetFilePath())) {
                // Sub-folders keep the section, key and ini name of the folder the search began
                // with, so their hits carry the same path entry.
                SearchFolder(finder.GetFilePath(), section, key, iniName, extension);
            }
        } else if (HasExtension(finder.GetFileName(), extension)) {
            SearchIndexFile(finder.GetFilePath(), section, key, iniName);
        }
    }
}

void InfoFolderSearch::SearchIndexFile(const CString& path, const CString& section, const CString& key,
                                       const CString& iniName) {
    if (m_target.status) m_target.status(path);
    const std::optional<std::string> bytes = plat::ReadFileContents(path.GetString());
    if (!bytes || bytes->empty()) return;
    int count = 0;
    const InfoIndexRecord* records =
        LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<int>(bytes->size()), &count);
    if (records == nullptr) return;
    std::vector<const InfoIndexRecord*> kept;
    // Exactly one filter runs: as soon as there are keywords, the dates play no part.
    if (m_target.keywords.empty()) {
        FilterInfoRecordsByDate(records, count, kept, m_target.from, m_target.to, m_target.state);
    } else if (m_target.byAuthor) {
        FilterInfoRecordsByAuthor(records, count, kept, m_target.keywords, m_target.state);
    } else {
        FilterInfoRecordsByKeywords(records, count, kept, m_target.keywords, m_target.state);
    }
    const InfoPathFields entry{kSearchKeyFormat, section, key, iniName};
    for (const InfoIndexRecord* record : kept) {
        // The record is copied into the hit, so it stays valid after the file's bytes are gone. No
        // stock code is given, which leaves the hit's code at its default.
        InfoFavRecord hit = MakeFavoriteRecord(*record, nullptr, entry);
        if (m_held.insert(SearchHitKey(hit)).second) m_pending.push_back(hit);
    }
    // Tested once per index file, so a write can be larger: 100 waiting hits and 300 from one file
    // go out as 400.
    if (m_pending.size() >= kHitsPerWrite) WriteHits();
}

void InfoFolderSearch::WriteHits() {
    if (m_pending.empty()) return;
    // The list is emptied before the write, so a batch that fails is dropped and not tried again;
    // m_nHits grows only after a successful write.
    const std::vector<InfoFavRecord> hits = std::exchange(m_pending, {});
    try {
        // The file is opened on the first batch, so a search without hits does not create it.
        if (m_result.m_hFile == CFile::hFileNull &&
            !m_result.Open(m_target.resultFile,
                           CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone)) {
            return;
        }
        m_result.SeekToEnd();
        m_result.Write(hits.data(), static_cast<UINT>(hits.size() * sizeof(InfoFavRecord)));
        m_nHits += static_cast<int>(hits.size());
    } catch (CFileException* error) {
        error->Delete();
        // Abort gives up the handle without throwing, so the next batch opens the file again.
        m_result.Abort();
    }
}
