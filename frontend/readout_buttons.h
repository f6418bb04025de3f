// The readout buttons of the memory pages: a question row whose prompt the
// board has a live reading for (a DRAM register per channel, or a voltage)
// gets one labelled button per reading between its prompt and its value,
// and its prompt a narrower look. Each button's record is owned by its
// descriptor and freed with it.
#pragma once

#include "engine/ifr_records.h"
#include "frontend/engine_items.h"

struct ReadoutButtonRecord {
  UINT16 prompt;  // the prompt string id that the board knows the reading by
  UINT16 form_id;
  UINT8 index;  // 0, 1 ... a channel; 255 the question's voltage
  const ControlRecord* control;
};

// The prompt's item id for a row with readout mode `mode`.
uint32_t AdjustReadoutRowItemId(uint32_t item_id, UINT8 mode);
// Appends the buttons when the row's form and type have readouts and the
// board knows the prompt; false only when memory ran out.
bool AddReadoutButtons(ItemNode* row, ItemNode* prompt, const ControlRecord& control);

bool IsReadoutButton(const ItemDescriptor& descriptor);
const ReadoutButtonRecord* ReadoutRecordOf(const ItemDescriptor& descriptor);
// The reading while its form is the one on screen; nothing otherwise.
ItemValue ReadoutButtonValue(const ItemDescriptor& descriptor);
