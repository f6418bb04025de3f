// Nodes that a fixed page adds to its tree at run time (boot entries, fan
// lines, chart handles): each node, its descriptor and its data record are
// pool blocks of their own, freed together with the subtree.
#pragma once

#include "frontend/item_tree.h"

// A node with a static descriptor of `kind` whose record shows `text` (0:
// none); null without memory.
ItemNode* NewStaticNode(WidgetType type, uint32_t item, uint32_t kind, uint16_t text);
// Detaches the subtree's widgets, unlinks it from its parent and frees it.
void FreeStaticSubtree(ItemNode* node);
// Frees every child subtree of `parent`; the parent stays.
void FreeStaticChildren(ItemNode* parent);
