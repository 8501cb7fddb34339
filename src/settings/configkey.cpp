/*
 * Reads and writes [Config] keys through member pointers, and the job's [Options]. A ConfigKey's
 * variant picks, through std::visit and the FieldOf overloads, either a ProgramSettings field or
 * one inside its Comparison part. The field's type then picks TINI's flag, number or text
 * accessors.
 */
#include "settings/configkey.h"

namespace velmora {

namespace {

// `Settings` is ProgramSettings, const or not; the field keeps that constness.
template <typename Settings, typename Field>
auto& FieldOf(Settings& settings, Field ProgramSettings::*field) {
    // The overload is chosen by the member pointer's class, so the generic lambda needs no branch
    // for each variant alternative.
    return settings.*field;
}
template <typename Settings, typename Field>
auto& FieldOf(Settings& settings, Field ComparisonOptions::*field) {
    // Comparison options live in settings.Comparison; for const settings the returned reference is
    // const as well.
    return settings.Comparison.*field;
}

}  // namespace

void ReadConfigKey(const TINI& ini, const ConfigKey& key, ProgramSettings& settings) {
    const QString name = QString::fromLatin1(key.name);
    std::visit(
        [&](auto field) {
            auto& value = FieldOf(settings, field);
            using Type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Type, bool>) {
                // The current value is passed as the default, so a missing key leaves the field
                // unchanged.
                value = ini.ReadFlag(kConfigSection, name, value);
            } else if constexpr (std::is_same_v<Type, int>) {
                value = ini.ReadNumber(kConfigSection, name, value);
            } else {
                value = ini.ReadText(kConfigSection, name, value);
            }
        },
        key.field);
}

void WriteConfigKey(TINI& ini, const ConfigKey& key, const ProgramSettings& settings) {
    const QString name = QString::fromLatin1(key.name);
    std::visit(
        [&](auto field) {
            const auto& value = FieldOf(settings, field);
            using Type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Type, bool>) {
                ini.WriteFlag(kConfigSection, name, value);
            } else if constexpr (std::is_same_v<Type, int>) {
                ini.WriteNumber(kConfigSection, name, value);
            } else {
                ini.WriteText(kConfigSection, name, value);
            }
        },
        key.field);
}

void ReadJobOptions(const TINI& ini, CompareJob& job) {
    job.Source = ini.ReadText(kOptionsSection, QStringLiteral("Source"), job.Source);
    job.Target = ini.ReadText(kOptionsSection, QStringLiteral("Target"), job.Target);
    job.Filter = ini.ReadText(kOptionsSection, QStringLiteral("Filter"), job.Filter);
    job.IncSubDir = ini.ReadFlag(kOptionsSection, QStringLiteral("IncSubDir"), job.IncSubDir);
    job.IncSource = ini.ReadFlag(kOptionsSection, QStringLiteral("IncSource"), job.IncSource);
    job.IncTarget = ini.ReadFlag(kOptionsSection, QStringLiteral("IncTarget"), job.IncTarget);
    job.IncEqual = ini.ReadFlag(kOptionsSection, QStringLiteral("IncEqual"), job.IncEqual);
}

// The key names match those in ReadJobOptions; renaming one means changing both.
void WriteJobOptions(TINI& ini, const CompareJob& job) {
    ini.WriteText(kOptionsSection, QStringLiteral("Source"), job.Source);
    ini.WriteText(kOptionsSection, QStringLiteral("Target"), job.Target);
    ini.WriteText(kOptionsSection, QStringLiteral("Filter"), job.Filter);
    ini.WriteFlag(kOptionsSection, QStringLiteral("IncSubDir"), job.IncSubDir);
    ini.WriteFlag(kOptionsSection, QStringLiteral("IncSource"), job.IncSource);
    ini.WriteFlag(kOptionsSection, QStringLiteral("IncTarget"), job.IncTarget);
    ini.WriteFlag(kOptionsSection, QStringLiteral("IncEqual"), job.IncEqual);
}

}  // namespace velmora
