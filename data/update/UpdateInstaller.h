#pragma once
// Installs the files of an update into one folder so that a broken or
// forged download changes nothing: every file is downloaded into
// "<name>.part" and checked against its listed size and digest; only when
// all of them checked are they put into place, each file they replace
// kept as "<name>.old" until all are in and put back when one fails. A
// journal (UpdateJournal) lets the next start undo an install that was
// killed half way.

#include <optional>
#include <string>
#include <vector>

#include "data/update/UpdateFileList.h"
#include "data/update/UpdateJournal.h"
#include "platform/base/CString.h"
#include "platform/net/HttpSession.h"

class UpdateInstaller {
public:
    // folder: a program path ending in "\".
    explicit UpdateInstaller(CString folder);

    // True when every file is in place; false with the folder as it was.
    bool Install(const std::vector<UpdateFile>& files);
    // Why the last Install failed.
    const CString& Error() const { return m_error; }

private:
    CString PathOf(const CString& name, LPCTSTR suffix = "") const;
    // Downloads the file as "<name>.part"; the digest of its bytes, or
    // nullopt with the error set.
    std::optional<std::string> Fetch(const UpdateFile& file);
    // The partial file has the listed size and its bytes the listed digest.
    bool Verify(const UpdateFile& file, const std::string& digest);
    // Puts the checked files into place and marks the journal done; false
    // with the error set, the journal's undo then puts every file back.
    bool PutInPlace(UpdateJournal& journal, const std::vector<UpdateJournal::Entry>& entries);
    bool Replace(const UpdateJournal::Entry& entry);
    void RemoveAll(const std::vector<UpdateFile>& files, LPCTSTR suffix);
    bool Fail(LPCTSTR what, const CString& name);

    CString m_folder;
    CString m_error;
    plat::HttpSession m_session;
};
