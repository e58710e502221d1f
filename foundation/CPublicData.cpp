#include "foundation/CPublicData.h"

#include <cstdlib>

#include "foundation/ApplicationProfile.h"
#include "foundation/ProfileFiles.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CStdioFile.h"
#include "platform/sys/Profile.h"

namespace {

constexpr DWORD kPublicIniValueBuffer = 128;

// An empty first file takes the second's place; with neither, the default
// profile file serves.
void ChooseProfileFiles(CString& file, CString& secondFile) {
    if (file.IsEmpty() && !secondFile.IsEmpty()) {
        file = secondFile;
        secondFile.Empty();
    }
    if (file.IsEmpty()) file = GetDefaultProfileFile();
}

// Appends the section's lines as they stand, up to the next section.
void ScanSectionLines(LPCTSTR section, std::vector<CString>& keys, const CString& file) {
    CStdioFile text;
    if (!text.Open(file, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeText)) return;
    const CString header = "[" + CString(section) + "]";
    bool inSection = false;
    try {
        for (CString line; text.ReadString(line);) {
            if (!inSection) {
                inSection = line.CompareNoCase(header) == 0;
            } else if (line.Left(1) == "[") {
                break;
            } else {
                keys.push_back(line);
            }
        }
        text.Close();
    } catch (CFileException* error) {
        error->Delete();
        text.Abort();
    }
}

// Appends the names the profile lists, or the raw lines when it lists none.
void AppendNamesOrLines(LPCTSTR section, std::vector<CString>& keys, const CString& file, ULONGLONG size) {
    const std::size_t before = keys.size();
    AppendProfileNames(section, file, size, keys);
    if (size > 2 && keys.size() == before) ScanSectionLines(section, keys, file);
}

}  // namespace

int CPublicData::ReadSectionKeys(LPCTSTR section, std::vector<CString>& keys, CString file,
                                 CString secondFile) {
    ChooseProfileFiles(file, secondFile);
    if (!ProfileFileExists(file)) {
        return secondFile.IsEmpty() ? 0 : ReadSectionKeys(section, keys, secondFile);
    }
    const ULONGLONG size = ProfileFileSize(file);
    if (size > 0) AppendNamesOrLines(section, keys, file, size);
    if (!secondFile.IsEmpty()) ReadSectionKeys(section, keys, secondFile);
    return size > 0 ? 1 : 0;
}

int CPublicData::ReadIniString(LPCTSTR section, LPCTSTR key, CString& value, CString file,
                               CString secondFile) {
    ChooseProfileFiles(file, secondFile);
    char read[kPublicIniValueBuffer] = {};
    if (ProfileFileExists(file)) GetPrivateProfileString(section, key, "", read, sizeof read, file);
    if (read[0] == '\0') return secondFile.IsEmpty() ? 0 : ReadIniString(section, key, value, secondFile);
    value = read;
    if (!secondFile.IsEmpty()) ReadIniString(section, key, value, secondFile);
    return 1;
}

int CPublicData::WriteIniString(LPCTSTR section, LPCTSTR key, LPCTSTR value, CString file,
                                CString secondFile) {
    ChooseProfileFiles(file, secondFile);
    if (!ProfileFileExists(file)) {
        return secondFile.IsEmpty() ? 0 : WriteIniString(section, key, value, secondFile);
    }
    WritePrivateProfileString(section, key, value, file);
    if (!secondFile.IsEmpty()) WriteIniString(section, key, value, secondFile);
    return 1;
}

int CPublicData::ReadIniIntList(LPCTSTR section, LPCTSTR key, std::vector<int>& list) {
    CString value;
    if (!ReadIniString(section, key, value, CString())) return 0;
    int start = 0;
    for (CString piece = value.Tokenize(";", start); start >= 0; piece = value.Tokenize(";", start)) {
        list.push_back(std::atoi(piece));
    }
    return 1;
}

int CPublicData::ReadIniInt(LPCTSTR section, LPCTSTR key, int& value, LPCTSTR file) {
    const CString path = file != nullptr ? CString(file) : GetDefaultProfileFile();
    if (!ProfileFileExists(path)) return 0;
    value = static_cast<int>(GetPrivateProfileInt(section, key, 0, path));
    return 1;
}

int CPublicData::FillBlockList(int kind, std::vector<CString>* names, LPCTSTR stopName) {
    return m_blockLists.FillBlockList(kind, names, stopName);
}

int CPublicData::GetSystemBlockCount() { return m_blockLists.GetSystemBlockCount(); }

CString CPublicData::GetSystemBlockName(int index) { return m_blockLists.GetSystemBlockName(index); }

bool CPublicData::IsBlockNameUsed(LPCTSTR name) { return m_blockLists.IsBlockNameUsed(name); }

int CPublicData::WriteBlockDefinitions(LPCTSTR name, LPCTSTR category, LPCTSTR file, BlockDefinitionOp op,
                                       LPCTSTR newName, LPCTSTR secondFile) {
    return m_blockLists.WriteBlockDefinitions(name, category, file, op, newName, secondFile);
}

int CPublicData::RebuildBlockDef() { return m_blockLists.RebuildBlockDef(); }

CPublicData* GetPublicData() {
    static CPublicData instance;
    return &instance;
}
