#include "frontend/dialogs/dialog_strings.h"

#include "engine/engine.h"
#include "engine/strings.h"

constinit DialogStringIds DialogStrings;

void KeepDialogString(EFI_STRING_ID& id, const CHAR16* text) {
  const EFI_STRING_ID stored = SetStringAllLanguages(EngineHiiHandle, id, text != nullptr ? text : u"");
  if (stored != kNoStringId) id = stored;
}
