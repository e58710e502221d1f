#pragma once
// The standard pages the program ships, made at build time by the
// program's own page views (app/pages) and compiled in: each page's name,
// its section of the page registry and its page file, in the order their
// sections go into the registry. The program writes those the user lacks
// into the page folder at start.

#include <span>
#include <string_view>

struct ShippedPage {
    // GBK, as every page name.
    std::string_view name;
    // The section's lines "key=value", each ended by a zero (GBK).
    std::string_view section;
    // The page file (".qte") byte for byte.
    std::string_view file;
};

std::span<const ShippedPage> ShippedPages();
