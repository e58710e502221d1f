/*
 * Allocates and releases blocks by kind. The kind decides whether arg is read as a size, a count
 * or a pointer, and later which form of delete runs, so a block must be freed with a kind that
 * matches its allocation. Extensions and arrays take their sizes, construction and destruction
 * from the valueTypes table of the foundation services, which must therefore describe the same
 * types at both times. The blocks themselves come from non-throwing new, so exhausted memory shows
 * as a null result.
 */
#include "foundation/ValueMemory.h"

#include <climits>
#include <cstring>
#include <new>

#include "foundation/FoundationServices.h"
#include "platform/base/CString.h"

namespace {

constexpr std::size_t kValueBlock256Size = 256;
// Room before the first element of an array for its count, keeping the
// elements aligned for doubles and pointers.
constexpr std::size_t kValueArrayHeader = alignof(std::max_align_t);

// The bytes are left uninitialised, unlike those of NewZeroBlock.
char* NewRawBlock(std::size_t bytes) { return new (std::nothrow) char[bytes]; }

void* AppendNewBlock256(std::vector<void*>* array) {
    if (array == nullptr) return nullptr;
    char* block = NewRawBlock(kValueBlock256Size);
    // The pointer is appended even when the allocation failed, so the array can hold a null entry.
    // Freeing the block later does not remove its entry.
    array->push_back(block);
    return block;
}

void* AppendNewValueList(std::vector<void*>* array) {
    if (array == nullptr) return nullptr;
    auto* list = new (std::nothrow) ValueList;
    array->push_back(list);
    return list;
}

void* NewZeroBlock(INT_PTR bytes) {
    if (bytes < 1) return nullptr;
    // The trailing parentheses zero the bytes.
    return new (std::nothrow) char[static_cast<std::size_t>(bytes)]();
}

void* NewExtension(const void* source) {
    const ValueTypeOps* ops = GetFoundationServices().valueTypes;
    if (ops == nullptr) return nullptr;
    // This is raw storage; copyExtension has to build the object in it, also when source is null.
    void* ext = ::operator new(ops->extensionSize, std::nothrow);
    if (ext != nullptr) ops->copyExtension(ext, source);
    return ext;
}

void DeleteExtension(void* ext) {
    const ValueTypeOps* ops = GetFoundationServices().valueTypes;
    if (ops == nullptr) return;
    ops->destroyExtension(ext);
    ::operator delete(ext);
}

char* ValueArrayBase(void* firstElement) { return static_cast<char*>(firstElement) - kValueArrayHeader; }

// The count sits in the word right before the first element.
void WriteValueArrayCount(void* firstElement, int count) {
    // With a 16-byte header and a 4-byte int, the elements start at byte 16 of the allocation and
    // the count fills bytes 12 to 15.
    std::memcpy(static_cast<char*>(firstElement) - sizeof count, &count, sizeof count);
}

void* NewValueArray(INT_PTR count) {
    const ValueTypeOps* ops = GetFoundationServices().valueTypes;
    // The count is stored as an int, so a larger one is refused rather than cut.
    if (ops == nullptr || count < 1 || count > INT_MAX) return nullptr;
    const std::size_t n = static_cast<std::size_t>(count);
    char* base = static_cast<char*>(::operator new(kValueArrayHeader + n * ops->elementSize, std::nothrow));
    if (base == nullptr) return nullptr;
    char* first = base + kValueArrayHeader;
    WriteValueArrayCount(first, static_cast<int>(count));
    for (std::size_t i = 0; i < n; ++i) ops->constructElement(first + i * ops->elementSize);
    // Callers hold the address of the first element, not of the allocation; only ValueArrayBase
    // leads back to what operator delete needs.
    return first;
}

void DeleteValueArray(void* firstElement) {
    const ValueTypeOps* ops = GetFoundationServices().valueTypes;
    if (ops == nullptr) return;
    // The stored count tells how many elements to destroy, so it must be intact until the release.
    const int count = GetValueArrayCount(firstElement);
    char* first = static_cast<char*>(firstElement);
    for (int i = 0; i < count; ++i) ops->destroyElement(first + i * ops->elementSize);
    ::operator delete(ValueArrayBase(firstElement));
}

CString* NewTextCopy(const CString* source) {
    return source != nullptr ? new (std::nothrow) CString(*source) : new (std::nothrow) CString;
}

}  // namespace

void* AllocValueMemory(INT_PTR arg, int kind) {
    switch (kind) {
        case kValueBlock: return NewZeroBlock(arg);
        case kValueBlock256: return AppendNewBlock256(reinterpret_cast<std::vector<void*>*>(arg));
        case kValueList: return AppendNewValueList(reinterpret_cast<std::vector<void*>*>(arg));
        case kValueExtension: return NewExtension(reinterpret_cast<const void*>(arg));
        case kValueArray: return NewValueArray(arg);
        case kValueEmptyText: return new (std::nothrow) CString;
        case kValueTextCopy: return NewTextCopy(reinterpret_cast<const CString*>(arg));
        default: return nullptr;
    }
}

void FreeValueMemory(void* block, int kind) {
    if (block == nullptr) return;
    switch (kind) {
        case kValueBlock:
        case kValueBlock256: delete[] static_cast<char*>(block); break;
        // Frees the list and its vector, but not the blocks its items point to, which are plain
        // void pointers.
        case kValueList: delete static_cast<ValueList*>(block); break;
        case kValueExtension: DeleteExtension(block); break;
        case kValueArray: DeleteValueArray(block); break;
        case kValueEmptyText:
        case kValueTextCopy: delete static_cast<CString*>(block); break;
        default: break;
    }
}

// Valid only for a pointer that a kind 4 allocation returned: the bytes before any other block are
// not a count, and null is not checked.
int GetValueArrayCount(const void* firstElement) {
    int count = 0;
    std::memcpy(&count, static_cast<const char*>(firstElement) - sizeof count, sizeof count);
    return count;
}
