#pragma once
// The body of an information item, as a content answer delivers it and a
// publisher sends it: the item's text (HTML), any 70-byte person records
// (DeptRankInfo) appended to it, CR LF, then one 82-byte descriptor per
// attachment: the file name in 80 bytes (zero-padded, unterminated when
// full) and CR LF. The number of descriptors comes from the item's index
// record, not from the body.

#include "disk/info/InfoIndexRecord.h"
#include "info/DeptRankInfo.h"
#include "info/InfoAttachItem.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr LONG kInfoDescriptorSize = 82;

// Cuts the body into the text, the attachment entries and the person
// records; 0 (nothing changed) without a body or for a length below 1,
// else 1.
//
// With a record, the entries are replaced by one entry per descriptor,
// still on the server, numbered from 1 and stamped with the record's
// stamps; their number is the record's first stamp word when its word at
// byte 247 is set, else its attachment count. Descriptors that would not
// fit the body give no entries; an entry past the record's five stamps
// gets stamp 0. The text is then what comes before the descriptors.
//
// With both person outputs, records are taken from the end of the text
// backwards as long as they carry the tag, the one nearest the start
// winning for its kind (kinds other than 1 and 2 are skipped); the text
// then loses them and the CR LF before the descriptors. An outcome left
// unfound keeps what it held. An error while splitting empties the text.
int SplitInfoContent(const InfoIndexRecord* record, const BYTE* body, LONG length, CString& text,
                     InfoAttachList& items, DeptRankInfo* author, DeptRankInfo* secondPerson);
