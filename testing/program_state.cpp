// The reset of all program state (see program_state.h).
#include "testing/program_state.h"

#include "brewing/figure_methods.h"
#include "database/reset.h"
#include "printing/print_job.h"
#include "storage/reset.h"

namespace diduv::testing {

void ResetProgramState() {
  ResetStorageState();
  ResetDatabaseState();
  SetProgramFigureMethods(FigureMethods());
  ProgramPrintJob().SetDeviceFactory(nullptr);
}

}  // namespace diduv::testing
