/*
 * Cuts a text at each occurrence of a separator, which must not be null.
 */
#include "foundation/TextSplit.h"

#include <cstring>

int SplitString(const CString& text, LPCTSTR separator, std::vector<CString>& pieces) {
    pieces.clear();
    const int separatorLength = static_cast<int>(std::strlen(separator));
    int position = 0;
    if (separatorLength == 0) {
        pieces.push_back(text);
        return 1;
    }
    // position is the start of the current piece: in "a;b" the hit at 1 gives "a" and moves
    // position to 2, and the rest "b" follows after the loop.
    for (int hit = text.Find(separator); hit >= 0; hit = text.Find(separator, position)) {
        pieces.push_back(text.Mid(position, hit - position));
        position = hit + separatorLength;
    }
    pieces.push_back(text.Mid(position));
    return static_cast<int>(pieces.size());
}
