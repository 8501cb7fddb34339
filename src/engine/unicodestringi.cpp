/*
 * Holds one process-wide ICU collator, opened for the collation locale named by the environment
 * and set to secondary strength. Each thread compares texts and builds sort keys through its own
 * clone of it, made on that thread's first use. AppendSortKey grows a std::string until the key
 * fits. SortKey writes into a buffer the caller owns and reports the length it needs.
 */
#include "engine/unicodestringi.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora {

namespace {

// The collation locale from the environment, as setlocale(LC_COLLATE, "") would pick it.
std::string CollationLocaleFromEnvironment() {
    // The first of these variables that is set and not empty decides; an empty one is skipped.
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string name(value);
        // Drops the codeset and modifier, so "de_DE.UTF-8@euro" becomes "de_DE".
        name = name.substr(0, name.find_first_of(".@"));
        // C and POSIX give the empty name, which opens the root collation.
        if (name == "C" || name == "POSIX") {
            return {};
        }
        return name;
    }
    return {};
}

// Each thread works with its own copy of the collator, so that no ICU object is ever shared
// between threads that use it at the same moment.
class ThreadCollator {
public:
    explicit ThreadCollator(const UCollator* original) {
        UErrorCode status = U_ZERO_ERROR;
        m_clone = ucol_clone(original, &status);
        // A failed clone leaves null, and Collator then falls back to the shared original.
        if (U_FAILURE(status)) {
            m_clone = nullptr;
        }
    }
    ~ThreadCollator() { ucol_close(m_clone); }
    ThreadCollator(const ThreadCollator&) = delete;
    ThreadCollator& operator=(const ThreadCollator&) = delete;
    const UCollator* Get() const { return m_clone; }

private:
    UCollator* m_clone = nullptr;
};

}  // namespace

const UCollator* UnicodeStringI::Collator() const {
    // thread_local: built on each thread's first call from the original collator and closed when
    // that thread ends.
    thread_local const ThreadCollator local(m_collator);
    return local.Get() != nullptr ? local.Get() : m_collator;
}

const UnicodeStringI& UnicodeStringI::Instance() {
    static const UnicodeStringI instance;
    return instance;
}

UnicodeStringI::UnicodeStringI() : m_locale(CollationLocaleFromEnvironment()) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(m_locale.c_str(), &status);
    // A locale ICU cannot open falls back to the root collation, and the recorded name is cleared
    // to match.
    if (U_FAILURE(status) || m_collator == nullptr) {
        status = U_ZERO_ERROR;
        m_locale.clear();
        m_collator = ucol_open("", &status);
    }
    // Set here, before any thread clones the collator, so every clone inherits the strength.
    ucol_setStrength(m_collator, UCOL_SECONDARY);
}

UnicodeStringI::~UnicodeStringI() {
    ucol_close(m_collator);
}

int UnicodeStringI::Compare(QStringView a, QStringView b) const {
    return static_cast<int>(ucol_strcoll(Collator(), a.utf16(), static_cast<int32_t>(a.size()),
                                         b.utf16(), static_cast<int32_t>(b.size())));
}

bool UnicodeStringI::StartsWith(QStringView text, QStringView prefix) const {
    // A prefix longer than the text fails without calling the collator.
    return text.size() >= prefix.size() && Equal(text.left(prefix.size()), prefix);
}

void UnicodeStringI::AppendSortKey(QStringView text, std::string& out) const {
    const size_t start = out.size();
    // A first guess of four bytes per code unit plus 16. When the key is longer, its length comes
    // back and one more pass with exactly that room succeeds.
    size_t capacity = static_cast<size_t>(text.size()) * 4 + 16;
    for (;;) {
        out.resize(start + capacity);
        const size_t needed = SortKey(text, out.data() + start, capacity);
        if (needed <= capacity) {
            // Trims the string to the key's real length, terminating zero byte included.
            out.resize(start + needed);
            return;
        }
        capacity = needed;
    }
}

size_t UnicodeStringI::SortKey(QStringView text, char* out, size_t capacity) const {
    // ICU takes an int32_t capacity, so a larger buffer is offered as INT32_MAX bytes.
    const auto room = static_cast<int32_t>(
        std::min(capacity, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
    return static_cast<size_t>(ucol_getSortKey(Collator(), text.utf16(),
                                               static_cast<int32_t>(text.size()),
                                               reinterpret_cast<uint8_t*>(out), room));
}

}  // namespace velmora
