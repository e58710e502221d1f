/*
 * Adds line reading and newline translation to CFile through a read-ahead buffer. Reading runs
 * from ReadString or text-mode Read through NextChar and NextRawByte to FillReadAhead, which
 * leaves the CFile position ahead of what the caller has consumed. GetPosition subtracts the
 * unread bytes, and Write, Seek and SetLength first call DropReadAhead to bring the file back to
 * that place.
 */
#include "platform/sys/CStdioFile.h"

#include <algorithm>
#include <cstring>

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) { OpenOrThrow(fileName, openFlags); }

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    m_ahead.clear();
    m_aheadPos = 0;
    m_text = (openFlags & typeBinary) == 0;
    return CFile::Open(fileName, openFlags, error);
}

void CStdioFile::Close() {
    m_ahead.clear();
    m_aheadPos = 0;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_ahead.clear();
    m_aheadPos = 0;
    CFile::Abort();
}

UINT CStdioFile::Read(void* buffer, UINT count) {
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    if (m_text) {
        for (int c; done < count && (c = NextChar()) != kEnd;) out[done++] = static_cast<char>(c);
        return done;
    }
    done = static_cast<UINT>(std::min<std::size_t>(count, AheadLeft()));
    std::memcpy(out, m_ahead.data() + m_aheadPos, done);
    m_aheadPos += done;
    return done + (done < count ? CFile::Read(out + done, count - done) : 0);
}

void CStdioFile::Write(const void* buffer, UINT count) {
    DropReadAhead();
    std::string_view bytes(static_cast<const char*>(buffer), count);
    if (!m_text) {
        CFile::Write(bytes.data(), count);
        return;
    }
    std::string translated;
    translated.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        // A "\n" that already follows a "\r" gets another one: "a\r\n" is written as "a\r\r\n".
        if (c == '\n') translated += '\r';
        translated += c;
    }
    CFile::Write(translated.data(), static_cast<UINT>(translated.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
    DropReadAhead();
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - AheadLeft(); }

void CStdioFile::SetLength(ULONGLONG newLength) {
    DropReadAhead();
    CFile::SetLength(newLength);
}

BOOL CStdioFile::ReadString(CString& line) {
    std::string text;
    int c = NextChar();
    if (c == kEnd) {
        line.Empty();
        return FALSE;
    }
    for (; c != kEnd && c != '\n'; c = NextChar()) text += static_cast<char>(c);
    line = CString(std::move(text));
    return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxLength) {
    if (buffer == nullptr || maxLength == 0) return nullptr;
    UINT length = 0;
    int c = 0;
    while (length + 1 < maxLength && c != '\n' && (c = NextChar()) != kEnd) buffer[length++] = static_cast<char>(c);
    buffer[length] = '\0';
    // With maxLength 1 the loop never runs and c is still 0, so the result is an empty string, not
    // null.
    return length == 0 && c == kEnd ? nullptr : buffer;
}

void CStdioFile::WriteString(LPCTSTR text) {
    if (text != nullptr) Write(text, static_cast<UINT>(std::strlen(text)));
}

int CStdioFile::NextChar() {
    int c = NextRawByte();
    if (!m_text || c != '\r') return c;
    // The "\r" may be the last buffered byte, so the next block is loaded to see whether "\n"
    // follows. c keeps the "\r" meanwhile, and at the end of the file it is returned as it is.
    if (AheadLeft() == 0 && !FillReadAhead()) return c;
    if (m_ahead[m_aheadPos] != '\n') return c;
    ++m_aheadPos;
    return '\n';
}

int CStdioFile::NextRawByte() {
    if (AheadLeft() == 0 && !FillReadAhead()) return kEnd;
    // The cast keeps byte 0xFF at 255; as a signed char it would equal kEnd.
    return static_cast<unsigned char>(m_ahead[m_aheadPos++]);
}

bool CStdioFile::FillReadAhead() {
    m_ahead.resize(kReadAheadBytes);
    m_ahead.resize(CFile::Read(m_ahead.data(), kReadAheadBytes));
    m_aheadPos = 0;
    return !m_ahead.empty();
}

void CStdioFile::DropReadAhead() {
    // After a 4096-byte fill with 96 consumed, this seeks back 4000. It has to be CFile's Seek:
    // this class's own would call DropReadAhead again without end.
    if (AheadLeft() > 0) CFile::Seek(-static_cast<LONGLONG>(AheadLeft()), current);
    m_ahead.clear();
    m_aheadPos = 0;
}
