/*
 * Reads the whole help file into memory, cuts out the entry of a key and, when the key is not
 * found, appends it through the same open file. An unopenable file, a new key and an entry without
 * text all come back as an empty string, which the public function turns into the fallback text.
 */
#include "foundation/HelpText.h"

#include <cstring>
#include <string>

#include "platform/sys/CFile.h"

namespace {

CString ReadHelpFile(CFile& file) {
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return CString(bytes.c_str());  // the text ends at its first zero byte
}

// The entry runs from the key to the next occurrence of the key's first
// character; its text starts after the key's last character.
CString CutHelpEntry(const CString& content, int hit, const CString& key) {
    // For "[a]\r\nText\r\n[b]" and the key "[a]", hit is 0 and next is 11, so the text is
    // "Text\r\n"; the closing line break stays.
    const int next = content.Find(key[0], hit + 1);
    const CString entry = next < 0 ? content.Mid(hit) : content.Mid(hit, next - hit);
    const int keyEnd = entry.Find(key[key.GetLength() - 1]);
    if (keyEnd < 0) return CString();
    CString text = entry.Mid(keyEnd + 1);
    text.TrimLeft("\r\n");
    return text;
}

CString FindOrAddHelpEntry(LPCTSTR path, const CString& key) {
    CFile file;
    if (path == nullptr || !file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary)) return CString();
    CString text;
    try {
        const CString content = ReadHelpFile(file);
        const int hit = content.Find(key);
        if (hit >= 0) {
            text = CutHelpEntry(content, hit, key);
        } else {
            const CString line = "\r\n" + key + "\r\n";
            file.SeekToEnd();
            file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
        }
        file.Close();
    } catch (CFileException* error) {
        error->Delete();
        // Abort closes without throwing, unlike Close; a text already cut out is still returned.
        file.Abort();
    }
    return text;
}

}  // namespace

CString LookupHelpText(LPCTSTR file, LPCTSTR key) {
    const CString keyText(key);
    // An empty key stops here because CutHelpEntry indexes the key's first and last characters.
    const CString text = keyText.IsEmpty() ? CString() : FindOrAddHelpEntry(file, keyText);
    return text.IsEmpty() ? CString("这是什么?") : text;
}
