// The identity cells of the containers that look each other up. An object
// is of a class when its cell is that class's; base classes do not count.
#pragma once

#include "gui/object.h"

extern const ClassIdentityCell kVerticalListClass;
extern const ClassIdentityCell kTreeNodeClass;
extern const ClassIdentityCell kPageContainerClass;
extern const ClassIdentityCell kHorizontalListClass;

class CWidget;

// The nearest vertical list above the widget's layer, or null.
CWidget* FindEnclosingVerticalList(CWidget* widget);
