/*
 * Takes the default size separator from the system locale's group separator.
 */
#include "engine/comparisonoptions.h"

#include <QLocale>

namespace velmora {

QString ComparisonOptions::DefaultSizeSep() {
    return QLocale::system().groupSeparator().left(1);
}

}  // namespace velmora
