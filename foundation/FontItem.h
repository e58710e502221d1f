#pragma once
// One font setting: an id, the font it owns and a name.

#include <cstdint>
#include <memory>

#include "foundation/SettingItemList.h"
#include "platform/base/CString.h"

class CFont;

class FontItem {
public:
    FontItem();
    FontItem(std::int16_t id, std::unique_ptr<CFont> font, const CString& name);
    FontItem(const FontItem&) = delete;
    FontItem& operator=(const FontItem&) = delete;
    ~FontItem();

    // Stores the values, taking the font; with a list the item is
    // registered there.
    void Set(std::int16_t id, std::unique_ptr<CFont> font, const CString& name, SettingItemList<FontItem>* list);
    // Id and name, with a new font made from this font's description (none
    // when this item has none or the font cannot be made).
    std::unique_ptr<FontItem> MakeDefaultCopy() const;

    CFont* GetFont() const { return font.get(); }

    std::int16_t id = -1;
    std::unique_ptr<CFont> font;
    CString name;
};
