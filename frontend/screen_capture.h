// Screen capture to a USB drive.
#pragma once

// F12 writes the screen to a USB drive as a picture.
void CaptureScreenToUsb();
