/*
 * Builds the command objects once and moves the job between the window's model and the set around
 * each command. Members are constructed in declaration order, from Job and Driver down to
 * Comparison, so each one receives objects already built.
 */
#include "fileops/commandset.h"

#include "settings/histories.h"

namespace velmora {

CommandSet::CommandSet(const ProgramSettings& settings, Interaction& user)
    : Driver(user),
      ListCommands(Driver, user),
      Operations(Driver, Job, settings, user),
      Primitives(Operations),
      Deletion(Operations, Primitives),
      Update(Operations, Primitives, Deletion),
      Comparison(Operations, Primitives),
      m_settings(settings) {}

void CommandSet::ApplySettings() {
    Driver.Options = m_settings.Comparison;
    Driver.SortOrder = {m_settings.Sort, m_settings.UpDown};
    Driver.SymbolOrder = m_settings.ListOrder;
}

void CommandSet::Configure(const MainWindowModel& model) {
    ApplySettings();
    Job = model.Job;
    Operations.Quit = model.Quit;
    // Recording the scan count here lets TakeResults tell whether a scan completed during the
    // command.
    m_completedScansAtStart = Driver.CompletedScans;
}

void CommandSet::TakeResults(MainWindowModel& model, int maxHistory) {
    model.Job = Job;
    if (Driver.CompletedScans != m_completedScansAtStart) {
        AddJobToHistories(model, maxHistory);
    }
    m_completedScansAtStart = Driver.CompletedScans;
}

}  // namespace velmora
