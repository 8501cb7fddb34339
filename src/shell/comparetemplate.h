#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// A program and its arguments, started as they are: no shell sees them.
struct ProgramCall {
    QString program;  // empty: the line held nothing to run
    QStringList arguments;
    bool operator==(const ProgramCall&) const = default;
};

// A command line split by shell-like quoting (blanks separate, double quotes group, three
// double quotes stand for one): the first word is the program.
ProgramCall SplitCommandLine(const QString& line);

// The line that SplitCommandLine turns back into `call`, quoted only where it has to be; what
// the user sees and may edit before the call runs.
QString JoinCommandLine(const ProgramCall& call);

// The external compare template for one pair of files. The template is split first, then %s
// and %S become the source path, %t and %T the target path, %% a single "%", inside each word;
// any other "%" stays. Inserted paths are final, so a path never changes the words or the
// placeholders, whatever blanks, quotes or "%" it holds.
ProgramCall SubstituteCompareTemplate(const QString& compareTemplate, const QString& source,
                                      const QString& target);

}  // namespace velmora
