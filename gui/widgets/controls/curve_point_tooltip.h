// The tool-tip that tells a dragged fan-curve point's temperature and duty.
#pragma once

class CLayer;

// Shows the GUI's hint bubble below the cursor while `point` is dragged,
// unless it would not fit on the desktop.
void ShowCurvePointTooltip(CLayer* point);
// Hides the bubble again at the end of a drag.
void HideCurvePointTooltip();
