/*
 * Judges readiness by the index alone, whatever the argument or file.
 */
#include "disk/files/CMassDataFile.h"

BOOL CMassDataFile::IsValid(INT_PTR) const {
    const RecordIndex* index = GetIndex();
    return index != nullptr && !index->empty() ? TRUE : FALSE;
}
