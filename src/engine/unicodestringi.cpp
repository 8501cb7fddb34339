#include "engine/unicodestringi.h"

#include <unicode/ucol.h>

#include <cstdlib>

namespace velmora {

namespace {

// The collation locale from the environment, as setlocale(LC_COLLATE, "") would pick it.
std::string CollationLocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string name(value);
        name = name.substr(0, name.find_first_of(".@"));
        if (name == "C" || name == "POSIX") {
            return {};
        }
        return name;
    }
    return {};
}

}  // namespace

const UnicodeStringI& UnicodeStringI::Instance() {
    static const UnicodeStringI instance;
    return instance;
}

UnicodeStringI::UnicodeStringI() : m_locale(CollationLocaleFromEnvironment()) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(m_locale.c_str(), &status);
    if (U_FAILURE(status) || m_collator == nullptr) {
        status = U_ZERO_ERROR;
        m_locale.clear();
        m_collator = ucol_open("", &status);
    }
    ucol_setStrength(m_collator, UCOL_SECONDARY);
}

UnicodeStringI::~UnicodeStringI() {
    ucol_close(m_collator);
}

int UnicodeStringI::Compare(QStringView a, QStringView b) const {
    return static_cast<int>(ucol_strcoll(m_collator, a.utf16(), static_cast<int32_t>(a.size()),
                                         b.utf16(), static_cast<int32_t>(b.size())));
}

bool UnicodeStringI::StartsWith(QStringView text, QStringView prefix) const {
    return text.size() >= prefix.size() && Equal(text.left(prefix.size()), prefix);
}

void UnicodeStringI::AppendSortKey(QStringView text, std::string& out) const {
    const size_t start = out.size();
    size_t capacity = static_cast<size_t>(text.size()) * 4 + 16;
    for (;;) {
        out.resize(start + capacity);
        const int32_t needed = ucol_getSortKey(
            m_collator, text.utf16(), static_cast<int32_t>(text.size()),
            reinterpret_cast<uint8_t*>(out.data() + start), static_cast<int32_t>(capacity));
        if (static_cast<size_t>(needed) <= capacity) {
            out.resize(start + static_cast<size_t>(needed));
            return;
        }
        capacity = static_cast<size_t>(needed);
    }
}

}  // namespace velmora
