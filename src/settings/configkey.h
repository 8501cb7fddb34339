#pragma once

#include <QString>
#include <variant>

#include "settings/programsettings.h"
#include "settings/tini.h"

namespace velmora {

// One [Config] key and the ProgramSettings field it holds.
struct ConfigKey {
    const char* name;
    std::variant<bool ProgramSettings::*, int ProgramSettings::*, QString ProgramSettings::*> field;
};

// Reads the key into its field, the field's current value being the default.
void ReadConfigKey(const TINI& ini, const ConfigKey& key, ProgramSettings& settings);
void WriteConfigKey(TINI& ini, const ConfigKey& key, const ProgramSettings& settings);

}  // namespace velmora
