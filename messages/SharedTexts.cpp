/*
 * Supplies the shared texts as static constants, which callers never free.
 */
#include "messages/SharedTexts.h"

const char GradeNameListTemplate[] = "<DIV>VrnHTML_Replace_Name_List</DIV>";
const char GradeInfoLinkTemplate[] =
    "<DIV><STRONG><a href=\"VrnHTML_Replace_Info_Href\"><font color=\"red\">VrnHTML_Replace_Info</font></a>"
    "<STRONG></DIV>";
// The ten bytes assume a two-byte star, as in GBK: one star and eight spaces, two stars and six.
const std::array<const char*, 5> StarRatingTexts = {
    "★        ", "★★      ", "★★★    ", "★★★★  ", "★★★★★",
};
