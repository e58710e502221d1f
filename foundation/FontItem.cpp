/*
 * Holds a font setting that owns its GDI font, and copies it by making a second font from the same
 * description. The constructors and destructor are defined here because the header only declares
 * CFont, and destroying the owned font needs the full class.
 */
#include "foundation/FontItem.h"

#include "platform/gdi/CFont.h"

FontItem::FontItem() = default;

FontItem::FontItem(std::int16_t id, std::unique_ptr<CFont> font, const CString& name)
    : id(id), font(std::move(font)), name(name) {}

FontItem::~FontItem() = default;

void FontItem::Set(std::int16_t newId, std::unique_ptr<CFont> newFont, const CString& newName,
                   SettingItemList<FontItem>* list) {
    id = newId;
    font = std::move(newFont);
    name = newName;
    // Registered last, so the list is handed an item that already has its new id.
    if (list != nullptr) list->Register(this);
}

std::unique_ptr<FontItem> FontItem::MakeDefaultCopy() const {
    std::unique_ptr<CFont> copy;
    LOGFONT description;
    if (font != nullptr && font->GetLogFont(&description) != 0) {
        copy = std::make_unique<CFont>();
        // A font that can't be created is dropped, so the copy holds null and not an empty CFont.
        if (!copy->CreateFontIndirect(&description)) copy.reset();
    }
    return std::make_unique<FontItem>(id, std::move(copy), name);
}
