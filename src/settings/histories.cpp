/*
 * Keeps the box histories as lists with the most recent entry first, and moves them to and from
 * numbered keys of a section. AddToHistory strips one trailing slash and removes a duplicate, and
 * the job's three texts are replaced by what their histories hold.
 */
#include "settings/histories.h"

namespace velmora {

QString AddToHistory(QStringList& history, const QString& text, int maxHis) {
    QString entry = text;
    if (entry.endsWith(u'/')) {
        entry.chop(1);
    }
    if (entry.isEmpty()) {
        // Only an empty text or a bare "/" returns unchanged, so "/" stays in the box as typed.
        return text;
    }
    for (qsizetype i = 0; i < history.size(); ++i) {
        if (history[i].compare(entry, Qt::CaseInsensitive) == 0) {
            history.removeAt(i);
            break;
        }
    }
    // A maxHis of 0 or less still keeps one entry. With a limit of 3 and 3 entries, the third is
    // removed before the new one goes first.
    const qsizetype limit = std::max(maxHis, 1);
    while (history.size() >= limit) {
        history.removeAt(limit - 1);
    }
    history.prepend(entry);
    return entry;
}

void AddJobToHistories(MainWindowModel& model, int maxHis) {
    CompareJob& job = model.Job;
    job.Source = AddToHistory(model.SourceHistory, job.Source, maxHis);
    job.Filter = AddToHistory(model.FilterHistory, job.Filter, maxHis);
    job.Target = AddToHistory(model.TargetHistory, job.Target, maxHis);
}

void LoadHistory(const TINI& ini, QStringList& history, const QString& section) {
    for (int n = 0;; ++n) {
        const QString value = ini.ReadText(section, QString::number(n), QString());
        if (value.isEmpty()) {
            return;
        }
        history.append(value);
    }
}

void SaveHistory(TINI& ini, const QStringList& history, const QString& section) {
    ini.RemoveSection(section);
    // Loading stops at the first missing number: an entry the store refuses leaves no gap.
    int n = 0;
    for (const QString& entry : history) {
        if (ini.WriteText(section, QString::number(n), entry)) {
            ++n;
        }
    }
}

}  // namespace velmora
