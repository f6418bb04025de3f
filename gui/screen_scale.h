// How far the screen differs from the 1024 x 768 that the pages are drawn
// for. The front end sets both when the graphical setup starts; sizes that
// widgets take from their properties are multiplied by them.
#pragma once

extern constinit float HorizontalScreenScale;
extern constinit float VerticalScreenScale;

// A length scaled and truncated to whole pixels.
inline int ScaleX(int length) { return static_cast<int>(static_cast<float>(length) * HorizontalScreenScale); }
inline int ScaleY(int length) { return static_cast<int>(static_cast<float>(length) * VerticalScreenScale); }
