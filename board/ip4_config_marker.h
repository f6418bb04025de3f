// The IPv4 configuration marker on every network card: the update gives a
// card a fixed address only when the card carries it. The board's address
// set-up does that work; the marker's own members refuse every call.
#pragma once

#include "board/protocol_watch.h"

// Marks the cards present now and every card whose managed network appears later.
EFI_STATUS InstallIp4ConfigMarkers(ProtocolWatch& watch);
