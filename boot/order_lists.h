// The option lists of the order and language questions in the forms, which
// the firmware build cannot know: before the front end builds a page with
// such a question it has the question's options rewritten here, one per
// boot option, driver option, legacy device or language. It also deletes
// boot and driver options on request; their variables go when the changes
// are saved.
#pragma once

#include <optional>

#include "engine/ifr_records.h"
#include "platform/uefi/hii.h"

// Each gives the control a private copy of its IFR whose options are the
// current ones, the option at `defaultIndex` marked as the default, then a
// "Disabled" option for the order lists. Without an option to copy the
// form of (or one under 8 bytes), or when the copy cannot be made, the
// control stays as it was.
void BuildBootOrderOptions(ControlRecord& control, UINT16 defaultIndex);
void BuildDriverOrderOptions(ControlRecord& control, UINT16 defaultIndex);
void BuildLegacyOrderOptions(ControlRecord& control, UINT16 defaultIndex);
void BuildLanguageControlOptions(ControlRecord& control);
// Frees the copies and the remembered string ids.
void ReleaseOrderLists();

// The string id that names option `index` in the package. For the package
// of the last order list built the id is kept from build to build, and its
// text follows the option's name.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, UINTN index);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, UINTN index);

// The comparison of the control's condition and the variable it reads.
const UINT8* FindControlConditionTarget(const ControlRecord& control, UINT32* variableIndex);

// Takes the option out of the model and the edited order and says so.
// EFI_NOT_FOUND for a number that no option has; a legacy option is kept
// (EFI_SUCCESS, no message).
EFI_STATUS DeleteBootOption(UINT16 number);
EFI_STATUS DeleteDriverOption(UINT16 number);
// Deletes the variables of the options of the kind deleted since the model
// was loaded; the save of the orders calls it. The first failed deletion.
EFI_STATUS DeletePendingOptionVariables(bool driver);
// A model loaded again holds the deleted options again.
void ForgetPendingOptionDeletions();
