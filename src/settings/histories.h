#pragma once

#include <QString>
#include <QStringList>

#include "settings/mainwindowmodel.h"
#include "settings/tini.h"

namespace velmora {

// Puts `text` (without one trailing "/") at the top of `history`, dropping an entry equal to
// it (case ignored) and the oldest entries beyond `maxHis`. Returns the text the box shows
// afterwards; an empty text changes nothing.
QString AddToHistory(QStringList& history, const QString& text, int maxHis);

// After a completed scan: the job's Source, Filter and Target texts go to the top of their
// histories, and each box shows its text as the history holds it.
void AddJobToHistories(MainWindowModel& model, int maxHis);

// Keys "0", "1", ... of the section, up to the first empty value; no limit.
void LoadHistory(const TINI& ini, QStringList& history, const QString& section);
// Rewrites the section with the list.
void SaveHistory(TINI& ini, const QStringList& history, const QString& section);

}  // namespace velmora
