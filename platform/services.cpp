#include "platform/services.h"

constinit ServiceAnchors LibraryServices{};
