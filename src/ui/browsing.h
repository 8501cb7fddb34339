#pragma once

#include <QString>

namespace velmora {

// Where the folder chooser for the source or the target starts: nothing unless FromCurr; for the
// target the source text when FromSour and the source is not empty, else the box's own text;
// of a list, the first folder (the text before the first ";" or "|").
QString BrowseStartFolder(bool forTarget, const QString& sourceText, const QString& targetText,
                          bool fromCurr, bool fromSour);

// Scan needs the three texts; Refresh needs Scan and rows.
bool ScanEnabled(const QString& source, const QString& filter, const QString& target);
bool RefreshEnabled(bool scanEnabled, int rowCount);

}  // namespace velmora
