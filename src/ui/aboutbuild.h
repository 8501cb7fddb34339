#pragma once

#include <QString>

namespace velmora {

// Where users send bug reports and suggestions; an empty address is not offered.
struct AboutContacts {
    QString Email;
    QString Homepage;
};

// The program's version as built (the project version).
QString BuiltVersion();
// The addresses the build was configured with (VELMORA_CONTACT_EMAIL, VELMORA_HOMEPAGE_URL);
// both are empty unless the builder gives them.
AboutContacts BuiltContacts();

}  // namespace velmora
