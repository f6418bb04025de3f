// The fan-curve chart: the widget factory of the front end makes it
// through these functions; each returns the new widget holding the
// through this function, which returns the new widget holding the
// creator's reference; the caller drops it once it has stored it.
#pragma once

#include <cstdint>

class CLayer;
class CWidget;

CWidget* NewFanCurveChart(CLayer* parent);
