// Hard-disk security at POST: drives that are locked get their password
// prompt before anything boots from them.
#pragma once

#include "platform/uefi/base.h"

void PollHddSecurityProtocols();
