// What the engine asks of the layers above it: the text screens and the
// post manager (textui/) and the boot logo (boot/). They define these; the
// engine only calls them.
#pragma once

#include "platform/board/post_manager.h"
#include "platform/uefi/graphics_output.h"

// The graphics output that the text screens draw on, or NULL.
extern constinit EFI_GRAPHICS_OUTPUT_PROTOCOL* GraphicsOutput;

EFI_STATUS AllocScreenBuffers();
// Run once, in this order, when the four console protocols have appeared.
void InitConsoleAndSignOn();
void CompleteConsoleInit();
// Finds the graphics output that belongs to a device.
void LocateGraphicsOutput();

// The post manager's service table, installed at start-up.
POST_MANAGER_PROTOCOL& PostManagerServices();
// The zero-filled record of the post manager's progress bar.
void CreateProgressBarRecord();

// Ends the text-mode browser when one is active (`handshakeDepth` nested
// POST handshakes keep it alive and only ask it to stop).
void EndTextModeApplication();

// A Yes/No confirmation box of two of the engine's own strings; true when
// the user confirmed.
bool ConfirmEnginePrompt(EFI_STRING_ID title, EFI_STRING_ID text);

// True when a text-mode browser is active and its current page fails its
// inconsistency check (the check showed its message).
bool TextModePageInconsistent();

// Marks the displayed boot logo as no longer shown in the BGRT table.
void InvalidateBgrt();
