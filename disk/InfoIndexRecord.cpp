/*
 * Reads the title from the 245 bytes that follow its offset.
 */
#include "disk/InfoIndexRecord.h"

#include "comm/FixedText.h"

CString InfoIndexRecord::Title() const {
    return CString(FixedTextView(reinterpret_cast<const char*>(bytes) + kTitleOffset, kSize - kTitleOffset));
}
