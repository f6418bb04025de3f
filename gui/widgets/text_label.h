// The text label and the list item: the widget factory of the front end makes them
// through these functions; each returns the new widget holding the
// creator's reference, which the caller drops once it has stored it.
#pragma once

#include <cstdint>

class CLayer;
class CWidget;

CWidget* NewTextLabel(CLayer* parent);
CWidget* NewListItem(CLayer* parent, int32_t width);
