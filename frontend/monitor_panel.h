// The advanced frame's hardware monitor: a processor, a memory and a
// voltage section of name and value labels under the frame's panel item,
// whose value strings are rewritten one readout per tick of the panel's
// holder. The frame owns the panel; the nodes built here are released with
// it.
#pragma once

#include "frontend/item_tree.h"

// Appends the sections under the panel item and styles them.
void BuildMonitorPanel(ItemNode* panel);
// Frees the nodes that BuildMonitorPanel appended (the frame's own rows
// stay).
void ReleaseMonitorPanel(ItemNode* panel);

// The holder's tick: rewrites the value string of the readout at the
// cursor; after the last one, the whole panel re-reads its texts.
void UpdateHardwareMonitorPanel(ItemDescriptor* descriptor);
// Whether a tick of this descriptor is the panel's.
bool IsMonitorHolder(const ItemDescriptor& descriptor);

struct MonitorPanelState {
  UINT64 cursor = 0;  // the readout that the next tick rewrites
};
extern constinit MonitorPanelState MonitorPanel;
