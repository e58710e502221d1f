#pragma once
// MFC's binary archive over a CFile, in its stored format: numbers are
// little-endian, a string is its length (one byte below 255; else 0xFF and
// a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length)
// followed by its bytes, and objects are written with class tags (a new
// class: 0xFFFF, schema, name; a class met before: 0x8000 | its index) or
// as a tag naming an object met before (0 = null). Reading past the end
// throws CArchiveException::endOfFile; a bad tag, an unknown class or a
// schema the class cannot read throws the matching cause. All exceptions
// are thrown as pointers, as the framework's are.
//
// The archive buffers: a storing archive writes its buffer out on Flush or
// Close; a loading archive reads ahead and gives back what it did not use
// (the file is positioned after the last byte read) on Flush or Close.

#include <concepts>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "platform/core/CObject.h"

class CFile;
class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // The caller's buffer, if given, is not used; the archive keeps its own
    // of bufferSize bytes (at least 128).
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // Closes unless bNoFlushOnDelete; errors are dropped here, so callers
    // that care Close first.
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being read (for versionable classes), then
    // (UINT)-1 until the next object.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    // Bytes read; fewer only at the end of the data (no exception).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    void Flush();
    // Flushes and lets go of the file (which stays open).
    void Close();
    // Lets go of the file without writing what is buffered.
    void Abort();

    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteObject(const CObject* object);
    // Reads a class tag. Without objectTag an object tag throws badIndex.
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);
    void WriteClass(const CRuntimeClass* runtimeClass);
    void SerializeClass(const CRuntimeClass* runtimeClass);
    // Enters an object in the archive's table as if it had been written or
    // read, so later references to it become tags.
    void MapObject(const CObject* object);

    CArchive& operator<<(BYTE value) { return StoreValue(value); }
    CArchive& operator<<(char value) { return StoreValue(value); }
    CArchive& operator<<(WORD value) { return StoreValue(value); }
    CArchive& operator<<(SHORT value) { return StoreValue(value); }
    CArchive& operator<<(LONG value) { return StoreValue(value); }
    CArchive& operator<<(DWORD value) { return StoreValue(value); }
    CArchive& operator<<(LONGLONG value) { return StoreValue(value); }
    CArchive& operator<<(ULONGLONG value) { return StoreValue(value); }
    CArchive& operator<<(float value) { return StoreValue(value); }
    CArchive& operator<<(double value) { return StoreValue(value); }
    // One byte, 0 or 1. Only a real bool, not a pointer or number.
    template <std::same_as<bool> Bool>
    CArchive& operator<<(Bool value) {
        return StoreValue(static_cast<BYTE>(value ? 1 : 0));
    }

    CArchive& operator>>(BYTE& value) { return LoadValue(value); }
    CArchive& operator>>(char& value) { return LoadValue(value); }
    CArchive& operator>>(WORD& value) { return LoadValue(value); }
    CArchive& operator>>(SHORT& value) { return LoadValue(value); }
    CArchive& operator>>(LONG& value) { return LoadValue(value); }
    CArchive& operator>>(DWORD& value) { return LoadValue(value); }
    CArchive& operator>>(LONGLONG& value) { return LoadValue(value); }
    CArchive& operator>>(ULONGLONG& value) { return LoadValue(value); }
    CArchive& operator>>(float& value) { return LoadValue(value); }
    CArchive& operator>>(double& value) { return LoadValue(value); }
    CArchive& operator>>(bool& value);

    CDocument* m_pDocument = nullptr;
    CString m_strFileName;

private:
    struct LoadedEntry {
        CRuntimeClass* runtimeClass;  // a class entry, or
        CObject* object;              // an object entry (null for tag 0)
    };

    template <class T>
    CArchive& StoreValue(T value) {
        Write(&value, sizeof value);
        return *this;
    }
    template <class T>
    CArchive& LoadValue(T& value) {
        ReadExactly(&value, sizeof value);
        return *this;
    }

    [[noreturn]] void Throw(int cause) const;
    void CheckLoading() const;
    void CheckStoring() const;
    void CheckCount() const;
    void ReadExactly(void* buffer, UINT count);
    void FillBuffer();
    void WriteBuffer();
    void WriteIndexTag(DWORD index, bool isClass);
    CRuntimeClass* LoadNewClass(UINT& schema);
    CRuntimeClass* LoadedClass(DWORD index, UINT& schema) const;
    CObject* LoadNewObject(CRuntimeClass* runtimeClass, UINT schema);

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    std::vector<char> m_buffer;
    std::size_t m_bufferPos = 0;  // next byte to read / bytes stored
    std::size_t m_bufferEnd = 0;  // bytes read ahead (loading)
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadedEntry> m_loadArray{{nullptr, nullptr}};
    std::unordered_map<const CRuntimeClass*, UINT> m_schemaMap;
};

CArchive& operator<<(CArchive& ar, const CString& text);
CArchive& operator>>(CArchive& ar, CString& text);

CArchive& operator<<(CArchive& ar, const CObject* object);
// Reads an object of T or a class derived from it (badClass otherwise).
template <class T>
requires std::derived_from<T, CObject> CArchive& operator>>(CArchive& ar, T*& object) {
    object = static_cast<T*>(ar.ReadObject(RUNTIME_CLASS(T)));
    return ar;
}

// The geometry records as their 32-bit fields in order.
CArchive& operator<<(CArchive& ar, const POINT& point);
CArchive& operator<<(CArchive& ar, const SIZE& size);
CArchive& operator<<(CArchive& ar, const RECT& rect);
CArchive& operator>>(CArchive& ar, POINT& point);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator>>(CArchive& ar, RECT& rect);
