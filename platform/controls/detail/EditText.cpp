/*
 * Edits a byte string together with a parallel list of tag runs. Replace cuts the insertion to the
 * limit and passes it to ReplaceRange, which records the undo step, splices the tags and then
 * changes the text, in that order, because the first two read the old state. Undo makes the same
 * kind of swap from the recorded step. The run lengths must add up to the text's size, since tag
 * lookups search by run start; SpliceTags is where the runs and their starts are rebuilt together.
 */
#include "platform/controls/detail/EditText.h"

#include <algorithm>

#include "platform/base/GbkText.h"

namespace plat::detail {
namespace {

// The classes the word moves stop between. Line breaks count as Blank, so a run of blanks can
// reach across lines.
enum class CharKind { Blank, Wide, Word };

CharKind KindAt(std::string_view text, std::size_t pos) {
    if (GbkCharLength(text, pos) == 2) return CharKind::Wide;
    const char c = text[pos];
    return (c == ' ' || c == '\t' || c == '\r' || c == '\n') ? CharKind::Blank : CharKind::Word;
}

}  // namespace

std::size_t EditText::SelectionStart() const { return std::min(anchor_, caret_); }

std::size_t EditText::SelectionEnd() const { return std::max(anchor_, caret_); }

std::string EditText::Selected() const { return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

void EditText::Select(std::size_t anchor, std::size_t caret) {
    const std::size_t oldAnchor = anchor_, oldCaret = caret_;
    anchor_ = Boundary(anchor);
    caret_ = Boundary(caret);
    // The comparison is made after both ends are moved to boundaries, so a call that lands on the
    // same selection keeps a tag given to SetInsertTag.
    if (anchor_ != oldAnchor || caret_ != oldCaret) insertTagSet_ = false;
}

// A trailing byte can look like a leading one, so pos can't be judged from its neighbours alone.
// With "a" and one double-byte character, pos 2 goes back to 0, counts forward to 1, finds that
// the next character ends at 3 and returns 1.
std::size_t EditText::Boundary(std::size_t pos) const {
    pos = std::min(pos, text_.size());
    // A byte below 0x40 is never part of a double-byte character, so the
    // characters can be counted from the last one before pos.
    std::size_t at = pos;
    while (at > 0 && static_cast<unsigned char>(text_[at - 1]) >= 0x40) --at;
    while (at < pos) {
        const std::size_t next = at + GbkCharLength(text_, at);
        if (next > pos) break;
        at = next;
    }
    return at;
}

std::size_t EditText::Next(std::size_t pos) const {
    return pos >= text_.size() ? text_.size() : pos + GbkCharLength(text_, pos);
}

// One byte back is either the character before or its second half; Boundary settles which.
std::size_t EditText::Previous(std::size_t pos) const { return pos == 0 ? 0 : Boundary(pos - 1); }

// Skips blanks backwards first, then takes one double-byte character or a whole run of word
// characters. In "ab  cd", position 4 goes to 2 over the blanks and then to 0.
std::size_t EditText::WordBefore(std::size_t pos) const {
    while (pos > 0 && KindAt(text_, Previous(pos)) == CharKind::Blank) pos = Previous(pos);
    if (pos == 0) return 0;
    const std::size_t last = Previous(pos);
    if (KindAt(text_, last) == CharKind::Wide) return last;
    while (pos > 0 && KindAt(text_, Previous(pos)) == CharKind::Word) pos = Previous(pos);
    return pos;
}

// Starting on a blank, the first part does nothing and the last loop skips the blanks. In "ab
// cd", position 0 goes to 2 and then to 4.
std::size_t EditText::WordAfter(std::size_t pos) const {
    if (pos < text_.size()) {
        const CharKind kind = KindAt(text_, pos);
        if (kind == CharKind::Wide) {
            pos = Next(pos);
        } else {
            while (pos < text_.size() && KindAt(text_, pos) == kind && kind != CharKind::Blank) pos = Next(pos);
        }
    }
    while (pos < text_.size() && KindAt(text_, pos) == CharKind::Blank) pos = Next(pos);
    return pos;
}

std::pair<std::size_t, std::size_t> EditText::WordAt(std::size_t pos) const {
    pos = Boundary(pos);
    if (pos >= text_.size()) return {pos, pos};
    const CharKind kind = KindAt(text_, pos);
    if (kind == CharKind::Wide) return {pos, Next(pos)};
    std::size_t start = pos, end = pos;
    while (start > 0 && KindAt(text_, Previous(start)) == kind) start = Previous(start);
    while (end < text_.size() && KindAt(text_, end) == kind) end = Next(end);
    return {start, end};
}

std::string_view EditText::Fitting(std::string_view insert, bool& cut) const {
    const std::size_t kept = text_.size() - (SelectionEnd() - SelectionStart());
    // Assign may have put in more than the limit, so the room is held at 0 instead of wrapping
    // round. With limit 10, 9 bytes of text and 2 selected, the room is 3: two double-byte
    // characters are cut to one.
    const std::size_t room = kept >= limit_ ? 0 : limit_ - kept;
    cut = insert.size() > room;
    if (!cut) return insert;
    std::size_t end = 0;
    while (end < insert.size() && end + GbkCharLength(insert, end) <= room) end += GbkCharLength(insert, end);
    return insert.substr(0, end);
}

EditText::Change EditText::Replace(std::string_view insert, bool undoable, bool typing) {
    Change change;
    const std::string_view fitting = Fitting(insert, change.cut);
    // A selection is removed even when nothing of the insertion fits. With neither, the undo step
    // and the modified flag stay as they were.
    change.changed = HasSelection() || !fitting.empty();
    if (change.changed) ReplaceRange(SelectionStart(), SelectionEnd(), fitting, undoable, typing);
    return change;
}

void EditText::ReplaceRange(std::size_t from, std::size_t to, std::string_view insert, bool undoable, bool typing) {
    // Typing one byte at 5 records at 5 with inserted 1; the next byte comes in at 6 = 5 + 1 and
    // joins that step, so one undo removes both. A selection or a moved caret starts a new step.
    const bool extends = typing && canUndo_ && undo_.typing && from == to && from == undo_.at + undo_.inserted;
    if (extends) {
        undo_.inserted += insert.size();
    } else if (undoable) {
        undo_ = {from, text_.substr(from, to - from), TagsIn(from, to), insert.size(), typing};
        canUndo_ = true;
    }
    // This must come before the text changes: InsertTag looks at the selection and the old text.
    // An empty insertion adds no run.
    SpliceTags(from, to, {{insert.size(), InsertTag()}});
    text_.replace(from, to - from, insert);
    anchor_ = caret_ = from + insert.size();
    insertTagSet_ = false;
    modified_ = true;
}

void EditText::Assign(std::string_view text) {
    text_ = text;
    tags_.clear();
    // The old runs are cleared first, so this leaves one base run over the whole text, or none
    // when it is empty.
    SpliceTags(0, 0, {{text_.size(), baseTag_}});
    anchor_ = caret_ = 0;
    insertTagSet_ = false;
    EmptyUndo();
    modified_ = false;
}

bool EditText::Undo() {
    if (!canUndo_) return false;
    // Copied because undo_ is overwritten next with the opposite step. If "xy" replaced "a" at 3,
    // the new step holds "xy" with inserted 1, and a second undo puts "xy" back. Its typing flag
    // is false, so later typing does not join it.
    const UndoStep step = undo_;
    const std::size_t end = std::min(step.at + step.inserted, text_.size());
    undo_ = {step.at, text_.substr(step.at, end - step.at), TagsIn(step.at, end), step.removed.size(), false};
    text_.replace(step.at, end - step.at, step.removed);
    SpliceTags(step.at, end, step.removedTags);
    anchor_ = step.at;
    caret_ = step.at + step.removed.size();
    insertTagSet_ = false;
    modified_ = true;
    return true;
}

EditText::Tag EditText::TagAt(std::size_t pos) const {
    const std::size_t index = RunAt(pos);
    return index < tags_.size() ? tags_[index].tag : baseTag_;
}

// The run is the one before the first that starts after pos. With run lengths 3 and 2 the starts
// are 0 and 3, and pos 3 gives run 1. A text that isn't empty has a run at 0, so the subtraction
// can't go below zero.
std::size_t EditText::RunAt(std::size_t pos) const {
    if (pos >= text_.size()) return tags_.size();
    return static_cast<std::size_t>(std::upper_bound(tagStarts_.begin(), tagStarts_.end(), pos) - tagStarts_.begin()) - 1;
}

// Changes tags alone: undo and the modified flag are not touched, and an empty or reversed range
// does nothing.
void EditText::SetTags(std::size_t from, std::size_t to, Tag tag) {
    to = std::min(to, text_.size());
    if (from < to) SpliceTags(from, to, {{to - from, tag}});
}

// The flag is needed beside the value because 0 is a tag like the others and can't stand for "not
// set".
void EditText::SetInsertTag(Tag tag) {
    insertTag_ = tag;
    insertTagSet_ = true;
}

EditText::Tag EditText::InsertTag() const {
    if (insertTagSet_) return insertTag_;
    if (HasSelection()) return TagAt(SelectionStart());
    if (caret_ > 0) return TagAt(caret_ - 1);
    return text_.empty() ? baseTag_ : TagAt(0);
}

namespace {

// Appends a run, joining it to the last one when their tags agree.
void AppendTagRun(std::vector<EditText::TagRun>& runs, std::size_t length, EditText::Tag tag) {
    if (length == 0) return;
    if (!runs.empty() && runs.back().tag == tag) {
        runs.back().length += length;
    } else {
        runs.push_back({length, tag});
    }
}

}  // namespace

std::vector<EditText::TagRun> EditText::TagsIn(std::size_t from, std::size_t to) const {
    std::vector<TagRun> runs;
    std::size_t pos = 0;
    for (const TagRun& run : tags_) {
        const std::size_t end = pos + run.length;
        // Both ends are clamped to the range, so a run outside it gives length 0 and is dropped.
        // For runs of 3 and 4 and the range [2, 5), the lengths are 1 and 2.
        AppendTagRun(runs, std::min(end, to) - std::min(std::max(pos, from), std::min(end, to)), run.tag);
        pos = end;
    }
    return runs;
}

// Builds the new runs as what lies before from, the insertion, and what lies after to. Replacing
// [2, 4) of a run of 5 with a run of 1 gives lengths 2, 1 and 1, or one run of 4 if the tags
// agree.
void EditText::SpliceTags(std::size_t from, std::size_t to, const std::vector<TagRun>& insert) {
    std::vector<TagRun> runs;
    const auto putInsert = [&] {
        for (const TagRun& run : insert) AppendTagRun(runs, run.length, run.tag);
    };
    std::size_t pos = 0;
    bool inserted = false;
    for (const TagRun& run : tags_) {
        const std::size_t end = pos + run.length;
        if (pos < from) AppendTagRun(runs, std::min(end, from) - pos, run.tag);
        // An insertion between two runs goes in after the one ending at from; the flag keeps the
        // next run from adding it again.
        if (!inserted && end >= from) {
            putInsert();
            inserted = true;
        }
        if (end > to) AppendTagRun(runs, end - std::max(pos, to), run.tag);
        pos = end;
    }
    // Without runs the loop never gets to the insertion.
    if (!inserted) putInsert();
    tags_ = std::move(runs);
    tagStarts_.clear();
    std::size_t start = 0;
    for (const TagRun& run : tags_) {
        tagStarts_.push_back(start);
        start += run.length;
    }
}

void EditText::EmptyUndo() {
    undo_ = {};
    canUndo_ = false;
}

}  // namespace plat::detail
