#include "settings/configkey.h"

namespace velmora {

namespace {

const QString kConfig = QStringLiteral("Config");

}  // namespace

void ReadConfigKey(const TINI& ini, const ConfigKey& key, ProgramSettings& settings) {
    const QString name = QString::fromLatin1(key.name);
    std::visit(
        [&](auto field) {
            auto& value = settings.*field;
            using Type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Type, bool>) {
                value = ini.ReadFlag(kConfig, name, value);
            } else if constexpr (std::is_same_v<Type, int>) {
                value = ini.ReadNumber(kConfig, name, value);
            } else {
                value = ini.ReadText(kConfig, name, value);
            }
        },
        key.field);
}

void WriteConfigKey(TINI& ini, const ConfigKey& key, const ProgramSettings& settings) {
    const QString name = QString::fromLatin1(key.name);
    std::visit(
        [&](auto field) {
            const auto& value = settings.*field;
            using Type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Type, bool>) {
                ini.WriteFlag(kConfig, name, value);
            } else if constexpr (std::is_same_v<Type, int>) {
                ini.WriteNumber(kConfig, name, value);
            } else {
                ini.WriteText(kConfig, name, value);
            }
        },
        key.field);
}

}  // namespace velmora
