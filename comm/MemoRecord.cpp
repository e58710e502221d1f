/*
 * Reads and writes the subject in place within the record's bytes, through the shared fixed-width
 * text helpers.
 */
#include "comm/MemoRecord.h"

#include "comm/FixedText.h"

CString MemoRecord::GetSubject() const {
    return CString(FixedTextView(reinterpret_cast<const char*>(m_bytes.data() + kSubjectOffset), kSubjectSize));
}

void MemoRecord::SetSubject(const CString& subject) {
    CopyFixedText(reinterpret_cast<char*>(m_bytes.data() + kSubjectOffset), kSubjectSize, subject.str());
}
