#include "settings/refusedwrites.h"

namespace velmora {

void ReportRefusedWrites(const TINI& ini, Interaction& interaction) {
    if (ini.RefusedWrites().isEmpty()) {
        return;
    }
    // A line break in the text would otherwise be taken for the end of the entry; shown
    // escaped, every entry stays on one line of the box.
    QStringList entries;
    for (QString entry : ini.RefusedWrites()) {
        entry.replace(u'\r', QStringLiteral("\\r"));
        entry.replace(u'\n', QStringLiteral("\\n"));
        entries.append(entry);
    }
    interaction.ShowMessage(
        ErrorBox(QStringLiteral("Velmora error"),
                 QStringLiteral("These settings could not be saved in\n%1\n\n%2")
                     .arg(ini.FileName(), entries.join(u'\n'))));
}

}  // namespace velmora
