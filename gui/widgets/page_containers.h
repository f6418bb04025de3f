// The page containers: the widget factory of the front end makes them
// through these functions; each returns the new widget holding the
// creator's reference, which the caller drops once it has stored it.
#pragma once

#include <cstdint>

class CLayer;
class CWidget;

CWidget* NewPageContainer(CLayer* parent);
CWidget* NewSetupPageContainer(CLayer* parent);
