// The board's IP layer for PPPoE: while the update tool's network client
// publishes a valid PPPoE session record, the base firmware's IPv4 frames
// to and from each card travel inside that session; once the record is
// cleared, frames pass unchanged.
//
// The layer sits in the card's simple network protocol, below the managed
// network. Every frame of the card passes there: those of IP4 and its ARP,
// and the network client's own PPPoE frames, before the managed network
// hands received frames out by EtherType. Above it the IP stack keeps its
// Ethernet view and needs no change; a layer over the managed network would
// need a child for each EtherType and could not change what IP4's own
// children receive. The card's Transmit, Receive and GetStatus members are
// replaced in its interface, as the board orders the graphics modes through
// the adapter's own members, so the managed network, which calls through
// the interface, goes through the layer.
#pragma once

#include "board/protocol_watch.h"

// Wraps the cards present now and every card installed later.
EFI_STATUS InstallPppoeIpLayer(ProtocolWatch& watch);
