#pragma once

#include <QStringList>

namespace velmora {

// Learns from the rows that have both a source and a target how source paths map to target
// paths (their common trailing folder names stripped), and fills every row that has a source but
// no target from the rule with the longest matching source prefix (the topmost row's on a tie).
// Names and prefixes compare as UnicodeStringI does. Rows that have a target are never changed;
// rows that no rule matches stay empty. Returns the new target lines: `targetLines`, lengthened
// with empty lines where a guess lies beyond its end. Nothing is guessed from fewer than two
// source lines or without any target line.
QStringList GuessTargets(const QStringList& sourceLines, const QStringList& targetLines);

}  // namespace velmora
