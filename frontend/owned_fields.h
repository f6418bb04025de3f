// Edit boxes of fixed pages that are built above the front end (the
// internet update's connection page): the page's owner gives each box its
// shown value and its limits. A commit reaches the row's handler, which
// finds the committed bytes in LentCommitValue.
#pragma once

#include "frontend/engine_items.h"

struct QuestionBindingRecord;

struct OwnedFieldCalls {
  bool (*owns)(const ItemDescriptor& descriptor);
  ItemValue (*value)(const ItemDescriptor& descriptor);
  QuestionBindingRecord* (*binding)(const ItemDescriptor& descriptor);
};
// All null while no such page is built.
extern constinit OwnedFieldCalls OwnedFields;

inline bool IsOwnedField(const ItemDescriptor& descriptor) {
  return OwnedFields.owns != nullptr && OwnedFields.owns(descriptor);
}
