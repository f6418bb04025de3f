// The engine's reset: after a failed start, at the end of POST and when the
// graphical setup ends. Each step gives back only what was taken, so the
// reset is safe after a start that stopped early.
#include "engine/engine.h"
#include "engine/forms_session.h"
#include "engine/page_values.h"
#include "engine/private_values.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "platform/console.h"

EFI_STATUS CleanupEngineResources(EFI_STATUS status) {
  EndTextModeApplication();
  ReleaseRefreshEventTable();
  // Tables that were never bound (a failed blob load) have nothing to give
  // back and no callbacks to run.
  if (StaticSetup.Blob != nullptr) {
    InvokeAllFormOpenCallbacks(EFI_BROWSER_ACTION_FORM_CLOSE);
    ReleasePrivateValues();
    ReleaseVisitedPages();
    ReleaseVariableCache();
    IgnoreStatus(ResetToStaticSetupData());
  }
  ReleaseGlyphWidthCache();
  ClearConsoleOutput(ConsoleReset::First);
  return status;
}
