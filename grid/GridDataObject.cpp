/*
 * Holds memory blocks, one per format, and carries them to and from the clipboard. Ownership is
 * the rule that ties the methods together: CacheGlobalData takes a block over, replacement or
 * destruction frees it, and SetClipboard passes the blocks on. For a paste, AttachClipboard caches
 * a copy of the clipboard's text, which GetText then reads.
 */
#include "grid/GridDataObject.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/GlobalMemoryApi.h"
#include "platform/win/ClipboardApi.h"

namespace {

// A copy of the block in a new one of the same size.
HGLOBAL CopyGlobalBlock(HGLOBAL source) {
    const std::size_t size = GlobalSize(source);
    const void* bytes = GlobalLock(source);
    if (!bytes) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (void* target = copy ? GlobalLock(copy) : nullptr) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(source);
    return copy;
}

}  // namespace

GridDataObject::~GridDataObject() {
    for (const auto& [format, block] : m_blocks) GlobalFree(block);
}

void GridDataObject::CacheGlobalData(UINT format, HGLOBAL block) {
    const auto held =
        std::find_if(m_blocks.begin(), m_blocks.end(), [&](const auto& entry) { return entry.first == format; });
    if (held != m_blocks.end()) {
        // The old block goes first, so the new one must not be the block already held.
        GlobalFree(held->second);
        m_blocks.erase(held);
    }
    if (block) m_blocks.emplace_back(format, block);
}

HGLOBAL GridDataObject::GetGlobalData(UINT format) const {
    for (const auto& [held, block] : m_blocks) {
        if (held == format) return block;
    }
    return nullptr;
}

BOOL GridDataObject::AttachClipboard(HWND owner) {
    if (!OpenClipboard(owner)) return FALSE;
    HGLOBAL copy = nullptr;
    // The clipboard keeps owning this handle, so its bytes are copied before CloseClipboard.
    if (const HANDLE text = GetClipboardData(CF_TEXT)) copy = CopyGlobalBlock(HGLOBAL(text.value));
    CloseClipboard();
    // A null copy still drops text cached earlier.
    CacheGlobalData(CF_TEXT, copy);
    return copy != nullptr;
}

BOOL GridDataObject::SetClipboard(HWND owner) {
    if (!OpenClipboard(owner)) return FALSE;
    EmptyClipboard();
    for (const auto& [format, block] : m_blocks) SetClipboardData(format, block);
    // Forgotten, not freed: the clipboard owns them now.
    m_blocks.clear();
    CloseClipboard();
    return TRUE;
}

CString GridDataObject::GetText() const {
    HGLOBAL block = GetGlobalData(CF_TEXT);
    const auto* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!bytes) return CString();
    const std::size_t size = GlobalSize(block);
    const CString text(std::string_view(bytes, strnlen(bytes, size)));
    GlobalUnlock(block);
    return text;
}
