/*
 * Reads and writes the fields of a 256-byte index record at their fixed offsets. Texts go through
 * the fixed-width helpers with the field's offset and width, numbers through Get and Put, whose
 * byte copies allow for unaligned offsets such as 3 and 7.
 */
#include "disk/info/InfoIndexRecord.h"

#include "comm/FixedText.h"

CString InfoIndexRecord::Title() const {
    return CString(FixedTextView(reinterpret_cast<const char*>(bytes) + kTitleOffset, kTitleSize));
}

CString InfoIndexRecord::Author() const {
    return CString(FixedTextView(reinterpret_cast<const char*>(bytes) + kAuthorOffset, kAuthorSize));
}

CString InfoIndexRecord::FileName() const {
    return CString(FixedTextView(reinterpret_cast<const char*>(bytes) + kFileNameOffset, kFileNameSize));
}

int InfoIndexRecord::GetAttachCount() const {
    const BYTE flag = bytes[kAttachFlagOffset];
    if (bytes[0] != kWithAttachments || (flag != 0 && flag != 2)) return 0;
    int count = 0;
    for (int slot = 0; slot < kAttachSlots; ++slot) {
        // Filled slots count wherever they lie: stamps in slots 0 and 3 give 2, so the result is
        // no index of the last one used.
        if (Get<DWORD>(kAttachStampsOffset + 4 * slot) != 0) ++count;
    }
    return count;
}

void InfoIndexRecord::SetTitle(std::string_view title) {
    CopyFixedText(reinterpret_cast<char*>(bytes) + kTitleOffset, kTitleSize, title);
}

void InfoIndexRecord::SetFileName(std::string_view name) {
    CopyFixedText(reinterpret_cast<char*>(bytes) + kFileNameOffset, kFileNameSize, name);
}

void InfoIndexRecord::SetDateTime(LONG date, LONG time) {
    Put(kDateOffset, date);
    Put(kTimeOffset, time);
}

void InfoIndexRecord::SetContentRange(DWORD start, DWORD length) {
    Put(kContentStartOffset, start);
    Put(kContentLengthOffset, length);
}
