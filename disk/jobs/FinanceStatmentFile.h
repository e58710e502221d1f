#pragma once
// Historical finance statements of all stocks arrive as one data file
// ("hisfinance.dat"); installing it splits it into one file per stock in
// the finance statement folder, where the finance views read them. An
// installation replaces the whole folder.
//
// Data file: i32 magic 20040401, i32, i32 version 2, i32, then 486-byte
// statement records. A statement record (the same in the per-stock files):
// 6 code characters, i32 period key at 6, i32 update stamp at 10 and 118
// f32 values at 14. A per-stock file is "<code>.dat", its records in the
// order they were installed.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "disk/files/ContinueFlag.h"
#include "disk/jobs/DataJobRequest.h"
#include "platform/base/CString.h"

class CFile;

class FinanceStatmentFile {
public:
    static constexpr int kRecordSize = 486;

    FinanceStatmentFile();
    FinanceStatmentFile(const FinanceStatmentFile&) = delete;
    FinanceStatmentFile& operator=(const FinanceStatmentFile&) = delete;
    ~FinanceStatmentFile();

    // Installs the data file named by the request's path, reporting each
    // record to the request's window, and returns the result text. The
    // new statements are written beside the folder and take its place only
    // once at least one record is in, so a refused, failed or at once
    // stopped installation keeps the installed statements.
    CString InstallStatementFile(const DataJobRequest& request, const ContinueFlag& proceed);
    // Stores statement records into the per-stock files: records of
    // another period are appended; one of the period of the file's last
    // record replaces it when its update stamp is higher. Records without
    // a usable code or whose values are all about 0 are skipped. The
    // highest stamp stored goes to the profile value "LastUpdated".
    void StoreStatements(const BYTE* records, int count);
    // The open per-stock file of the 6 code characters, opened (created,
    // never truncated) on first use; null when it cannot be opened.
    CFile* GetStockFile(std::string_view code);
    // The finance statement folder, followed by the code and ".dat" when
    // a code is given.
    CString StatementFilePath(std::string_view code = {}) const;
    // Closes every open file.
    void CloseAll();

private:
    struct Installation;

    CString InstallRecords(CFile& source, const DataJobRequest& request, const ContinueFlag& proceed);
    void StoreRecord(CFile& file, const BYTE* record);
    void DropStockFile(const std::string& code);

    // Where the per-stock files are written: the finance statement folder,
    // or its staging folder while an installation runs.
    CString folder_;
    std::unordered_map<std::string, std::unique_ptr<CFile>> files_;
};
