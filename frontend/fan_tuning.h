// The fan tuning page.
#pragma once

// F6 opens the fan tuning page.
void OpenFanTuningKey();
