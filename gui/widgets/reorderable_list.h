// The scrolling flow container of the reorderable lists as the widget
// factory of the front end makes it: the function returns the new widget
// holding the creator's reference, which the caller drops once it has
// stored the widget.
#pragma once

class CLayer;
class CWidget;

CWidget* NewScrollFlowContainer(CLayer* parent);
// Lays the container's items out again and scrolls back to the first,
// after the front end changed them; `container` is one that the function
// above made.
void RelayoutScrollFlowContainer(CWidget* container);
