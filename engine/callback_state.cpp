#include "engine/callback_state.h"

constinit CallbackState Callbacks = {};
