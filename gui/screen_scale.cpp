#include "gui/screen_scale.h"

constinit float HorizontalScreenScale = 1.0F;
constinit float VerticalScreenScale = 1.0F;
