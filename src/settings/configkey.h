#pragma once

#include <QString>
#include <variant>

#include "engine/comparejob.h"
#include "settings/programsettings.h"
#include "settings/tini.h"

namespace velmora {

inline const QString kPositionSection = QStringLiteral("Position");
inline const QString kOptionsSection = QStringLiteral("Options");
inline const QString kConfigSection = QStringLiteral("Config");

// One [Config] key and the field it holds: one of ProgramSettings or of its Comparison part.
struct ConfigKey {
    const char* name;
    std::variant<bool ProgramSettings::*, int ProgramSettings::*, QString ProgramSettings::*,
                 bool ComparisonOptions::*, int ComparisonOptions::*, QString ComparisonOptions::*>
        field;
};

// Reads the key into its field, the field's current value being the default.
void ReadConfigKey(const TINI& ini, const ConfigKey& key, ProgramSettings& settings);
void WriteConfigKey(TINI& ini, const ConfigKey& key, const ProgramSettings& settings);

// The job's [Options]: read with the job's current values as defaults, or written.
void ReadJobOptions(const TINI& ini, CompareJob& job);
void WriteJobOptions(TINI& ini, const CompareJob& job);

}  // namespace velmora
