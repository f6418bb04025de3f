#include "engine/exit_actions.h"

#include "engine/frontend_upcalls.h"

constinit const ExitActionRow ExitActionTable[] = {
    {39, OpenFlashToolAction},       {1, ConfirmSaveAndExit},           {2, ConfirmExitWithoutSaving},
    {9, ShowChangeReviewPage},       {10, ConfirmResetWithoutSaving},   {3, ConfirmSaveChanges},
    {4, ConfirmLoadPreviousValues},  {5, ConfirmLoadOptimizedDefaults}, {6, ConfirmSaveUserDefaults},
    {7, ConfirmRestoreUserDefaults}, {kExitActionTableEnd, nullptr},
};

bool RunExitAction(UINT8 id) {
  if (id == kExitActionTableEnd) return false;
  for (UINTN i = 0; i < kExitActionRowLimit && ExitActionTable[i].Id != kExitActionTableEnd; ++i) {
    if (ExitActionTable[i].Id == id) {
      ExitActionTable[i].Action();
      return true;
    }
  }
  return false;
}
