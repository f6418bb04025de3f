// The line shape, curve preview and value button: the widget factory of the front end makes them
// through these functions; each returns the new widget holding the
// creator's reference, which the caller drops once it has stored it.
#pragma once

#include <cstdint>

class CLayer;
class CWidget;

CWidget* NewCurvePreview(CLayer* parent);
CWidget* NewLineShape(CLayer* parent);
CWidget* NewValueButton(CLayer* parent);
