#pragma once
// The kinds of one family of classes (page views, chart regions...), each
// registered by one line in its class's source and found by what it is
// for rather than by its class name. A kind is a struct whose first
// member is `LPCTSTR className`; it lives while its Registration does, and the latest live registration that matches a search wins, so
// a test double that registers under a class name of its own stands in
// for the program's class while its registration lives. A class name
// registered twice is refused and kept for the start-up report.
// Registrations happen while the program loads and in tests, on the main
// thread.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/CString.h"

template <class Kind>
class KindRegistry {
public:
    // A kind registered for as long as the object lives.
    class Registration {
    public:
        explicit Registration(const Kind& kind) : className_(kind.className), accepted_(Instance().Add(kind)) {}
        ~Registration() {
            if (accepted_) Instance().Remove(className_);
        }
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

        bool Accepted() const { return accepted_; }

    private:
        LPCTSTR className_;
        bool accepted_;
    };

    static KindRegistry& Instance() {
        static KindRegistry registry;
        return registry;
    }

    // False, and the name remembered, when the class name is taken.
    bool Add(const Kind& kind) {
        if (FindNamed(kind.className) != nullptr) {
            refused_.emplace_back(kind.className);
            return false;
        }
        kinds_.push_back(kind);
        return true;
    }
    void Remove(LPCTSTR className) {
        std::erase_if(kinds_, [className](const Kind& kind) { return std::strcmp(kind.className, className) == 0; });
    }

    const Kind* FindNamed(LPCTSTR className) const {
        return FindLatest([className](const Kind& kind) { return std::strcmp(kind.className, className) == 0; });
    }
    // The latest registered kind that matches.
    template <class Match>
    const Kind* FindLatest(Match match) const {
        const auto found = std::find_if(kinds_.rbegin(), kinds_.rend(), match);
        return found == kinds_.rend() ? nullptr : &*found;
    }
    // In registration order.
    const std::vector<Kind>& Kinds() const { return kinds_; }
    // The class names refused as registered twice.
    const std::vector<CString>& Refused() const { return refused_; }

private:
    KindRegistry() = default;

    std::vector<Kind> kinds_;
    std::vector<CString> refused_;
};
