/*
 * Writes or reads one string, depending on the archive's direction; value is not carried over.
 */
#include "chart/kline/AllindicatorSave.h"

#include "platform/core/CArchive.h"

IMPLEMENT_SERIAL(AllindicatorSave, CObject, 0)

void AllindicatorSave::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << text;
    } else {
        ar >> text;
    }
}
