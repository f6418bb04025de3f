// How question rows follow the forms engine after a value was written: each
// row's state and shown values are read again, and what changed is marked
// for the next refresh.
#pragma once

#include "frontend/item_tree.h"

// Level at least 4 for the one-of values below the node.
void MarkOneOfRowsForUpdate(ItemNode* node);
// Level at least 4 for the edit values below the node, at least 2 for their
// rows.
void MarkQuestionValuesForUpdate(ItemNode* node);
// Re-reads one row's state and its value (and prompt) texts; what differs
// from what the row shows is marked.
void RefreshQuestionRow(ItemNode* row, bool prompts);
// Every question row below the node.
void RefreshQuestionRows(ItemNode* node, bool prompts);
// After a control's value changed: the rows of the page that the change
// belongs to, then that page's refresh.
void RefreshAfterControlChange();
