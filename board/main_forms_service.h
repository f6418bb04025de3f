// The board's main form set and its standard defaults, installed with the
// board's services: the defaults image at once, the forms as soon as the
// HII database is there.
#pragma once

#include "board/protocol_watch.h"

EFI_STATUS InstallMainFormsService(ProtocolWatch &watch);
