// The picture controls and the progress bar: the widget factory of the front end makes them
// through these functions; each returns the new widget holding the
// creator's reference, which the caller drops once it has stored it.
#pragma once

#include <cstdint>

class CLayer;
class CWidget;

CWidget* NewProgressBar(CLayer* parent);
CWidget* NewLabeledImageButton(CLayer* parent);
CWidget* NewImageSwitch(CLayer* parent);
CWidget* NewImageStateButton(CLayer* parent);
