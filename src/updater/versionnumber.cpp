#include "updater/versionnumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace velmora {

std::optional<double> VersionNumber(const QString& text) {
    const std::string bytes = text.toStdString();
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at != end && (*at == ' ' || *at == '\t')) {
        ++at;
    }
    // from_chars takes no plus sign; the integer may carry one.
    if (at != end && *at == '+') {
        ++at;
    }
    int integer = 0;
    const auto [afterInteger, integerError] = std::from_chars(at, end, integer);
    if (integerError != std::errc() || afterInteger == end || *afterInteger != '.') {
        return std::nullopt;
    }
    // Read without the user's locale: a version is written with digits and periods everywhere.
    double number = 0;
    const auto [afterNumber, numberError] = std::from_chars(afterInteger + 1, end, number);
    if (numberError != std::errc() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return integer * 1000.0 + number;
}

bool IsNewerVersion(const QString& own, const QString& last) {
    const std::optional<double> ownNumber = VersionNumber(own);
    const std::optional<double> lastNumber = VersionNumber(last);
    return ownNumber && lastNumber && *ownNumber < *lastNumber;
}

}  // namespace velmora
