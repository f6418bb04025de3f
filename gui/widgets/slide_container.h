// The slide container as the widget factory of the front end makes it: the
// function returns the new widget holding the creator's reference, which
// the caller drops once it has stored the widget.
#pragma once

class CLayer;
class CWidget;

CWidget* NewSlideContainer(CLayer* parent);
