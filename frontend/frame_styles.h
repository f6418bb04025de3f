// The look of the advanced frame: one table for its fixed rows and the
// hardware monitor's items, one for the menu tabs.
#pragma once

struct StyleTableRow;

const StyleTableRow* AdvancedFrameStyles();
const StyleTableRow* MenuTabStyles();
