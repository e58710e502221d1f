#pragma once
// One entry of a line picture combo: a width in pixels, a colour or a pen
// style, with an optional name and an optional object it stands for.

#include <cstdint>
#include <string_view>

struct LineComboItem {
    std::int32_t value = 0;
    char text[32] = {};
    const void* object = nullptr;

    LineComboItem() = default;
    LineComboItem(std::int32_t nValue, std::string_view name = {}, const void* pObject = nullptr);

    // Copies the name, cut at a character boundary to fit with its NUL.
    void SetText(std::string_view name);
};
