#pragma once

#include <QString>
#include <QStringList>

#include "engine/wildcard.h"

namespace velmora {

// The comparison job as the user edits it. The main window's boxes are the live copy.
struct CompareJob {
    QString Source;
    QString Target;
    QString Filter = FilterPatterns::DefaultText();
    bool IncSubDir = true;
    bool IncSource = true;
    bool IncTarget = true;
    bool IncEqual = false;
};

// The job's texts split into their lists; entry i of SourceList and of TargetList form pair i+1.
struct ParsedJob {
    QStringList SourceList;
    QStringList TargetList;
    QStringList ExcludedSourceList;
    QStringList ExcludedTargetList;
};

ParsedJob ParseJob(const CompareJob& job);

}  // namespace velmora
