#include "info/InfoUserRecord.h"

InfoUserRecord& GetInfoUserRecord() {
    static InfoUserRecord record;
    return record;
}
