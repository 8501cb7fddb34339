#pragma once

#include <QString>
#include <string>

struct UCollator;

namespace velmora {

// The user's collation at secondary strength: case is ignored, accents are not. Under the C or
// POSIX locale the root collation is used (the POSIX one would make case a primary difference).
// One shared instance; its operations may be called from several threads at once (each thread
// uses its own copy of the ICU collator).
class UnicodeStringI {
public:
    static const UnicodeStringI& Instance();

    ~UnicodeStringI();
    UnicodeStringI(const UnicodeStringI&) = delete;
    UnicodeStringI& operator=(const UnicodeStringI&) = delete;

    // Negative, zero or positive; zero for texts that differ only in case.
    int Compare(QStringView a, QStringView b) const;
    bool Equal(QStringView a, QStringView b) const { return Compare(a, b) == 0; }
    // The first `prefix.size()` characters of `text` compare equal to `prefix`.
    bool StartsWith(QStringView text, QStringView prefix) const;

    // Appends the collation sort key of `text`, including its terminating zero byte; memcmp of
    // two sort keys orders as Compare does. Sort keys contain no other zero byte.
    void AppendSortKey(QStringView text, std::string& out) const;
    // The same key written to `out` when it fits in `capacity` bytes; returns its length, zero
    // byte included. A longer key leaves `out` undefined: the caller tries again with room for
    // the length returned (`out` may be null when `capacity` is 0).
    size_t SortKey(QStringView text, char* out, size_t capacity) const;

    // The locale whose collation is in use ("" for the root collation).
    const std::string& LocaleName() const { return m_locale; }

private:
    UnicodeStringI();
    // The calling thread's own copy of the collator.
    const UCollator* Collator() const;

    UCollator* m_collator = nullptr;
    std::string m_locale;
};

}  // namespace velmora
