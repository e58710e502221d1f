#include "platform/controls/detail/EditText.h"

#include <algorithm>

#include "platform/base/GbkText.h"

namespace plat::detail {
namespace {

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
    anchor_ = Boundary(anchor);
    caret_ = Boundary(caret);
}

std::size_t EditText::Boundary(std::size_t pos) const {
    pos = std::min(pos, text_.size());
    std::size_t at = 0;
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

std::size_t EditText::Previous(std::size_t pos) const { return pos == 0 ? 0 : Boundary(pos - 1); }

std::size_t EditText::WordBefore(std::size_t pos) const {
    while (pos > 0 && KindAt(text_, Previous(pos)) == CharKind::Blank) pos = Previous(pos);
    if (pos == 0) return 0;
    const std::size_t last = Previous(pos);
    if (KindAt(text_, last) == CharKind::Wide) return last;
    while (pos > 0 && KindAt(text_, Previous(pos)) == CharKind::Word) pos = Previous(pos);
    return pos;
}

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
    change.changed = HasSelection() || !fitting.empty();
    if (change.changed) ReplaceRange(SelectionStart(), SelectionEnd(), fitting, undoable, typing);
    return change;
}

void EditText::ReplaceRange(std::size_t from, std::size_t to, std::string_view insert, bool undoable, bool typing) {
    const bool extends = typing && canUndo_ && undo_.typing && from == to && from == undo_.at + undo_.inserted;
    if (extends) {
        undo_.inserted += insert.size();
    } else if (undoable) {
        undo_ = {from, text_.substr(from, to - from), insert.size(), typing};
        canUndo_ = true;
    }
    text_.replace(from, to - from, insert);
    anchor_ = caret_ = from + insert.size();
    modified_ = true;
}

void EditText::Assign(std::string_view text) {
    text_ = text;
    anchor_ = caret_ = 0;
    EmptyUndo();
    modified_ = false;
}

bool EditText::Undo() {
    if (!canUndo_) return false;
    const UndoStep step = undo_;
    const std::size_t end = std::min(step.at + step.inserted, text_.size());
    undo_ = {step.at, text_.substr(step.at, end - step.at), step.removed.size(), false};
    text_.replace(step.at, end - step.at, step.removed);
    anchor_ = step.at;
    caret_ = step.at + step.removed.size();
    modified_ = true;
    return true;
}

void EditText::EmptyUndo() {
    undo_ = {};
    canUndo_ = false;
}

}  // namespace plat::detail
