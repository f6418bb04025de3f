// System information and board services: the board's constants and the
// functions that the dashboard, the advanced frame's hardware monitor and
// the form pages call to turn board protocols, processor registers and the
// memory controller into display texts. Texts are UCS-2 pool blocks that
// the caller owns; coloured parts use the escape ESC "[" n;n;n "m".
#pragma once

#include "platform/uefi/hii.h"

// The readout lookups of the form pages.
struct BoardReadoutTable {
  bool (*StorageQuery)();
  UINT64 (*Spare)();
  // True for a question with a readout; `code` 1 for a DRAM register, 0xFF
  // for a voltage.
  bool (*GetQuestionReadoutMode)(UINT16 question, UINT8* code);
  // Replaces *text with the readout of the question; `kind` 0 channel A,
  // 1 channel B, 4 a zero, 255 the question's voltage.
  void (*FormatDramReadout)(UINT16 question, UINT8 kind, CHAR16** text);
};

struct BoardCallbackTable {
  // Rows of the hardware monitor's processor, memory and voltage sections.
  UINT64 ProcessorRows;
  UINT64 MemoryRows;
  UINT64 VoltageRows;
  EFI_STATUS (*GetSystemInfoValue)(UINT32 index, UINT64* value);
  UINT64 FanCode;
  UINT64 DimmCount;
  void (*FormatDimmLine)(UINT8 index, CHAR16** text);
  EFI_STATUS (*FormatSystemInfoItem)(INT32 item, CHAR16** text, UINT64* raw);
  UINT64 DashboardFanCount;
  void (*ReadSetupChoiceByte)(UINT8* current, UINT8* count);
  void (*WriteSetupChoiceByte)(UINT8 value);
  UINT64 SataPortCount;
  void (*GetSataPortLine)(UINT8 index, const CHAR16** line);
  UINT64 StorageQueryFlag;
  BoardReadoutTable Readout;
};
extern constinit BoardCallbackTable BoardCallbacks;

// Reads a string into one reusable pool buffer; a NULL buffer starts over.
EFI_STATUS GetHiiStringRealloc(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size, CHAR16** buffer);

// The numbered readings; 0 when the source is missing. Always EFI_SUCCESS.
EFI_STATUS GetSystemInfoValue(UINT32 index, UINT64* value);
// Replaces *text with the item's text (NULL for an unknown item); leaves it
// when the "Setup" or "Tavo" cache is missing. `raw` gets a fan's reading.
EFI_STATUS FormatSystemInfoItem(INT32 item, CHAR16** text, UINT64* raw);
// The slot's line, built once: an existing *text is kept.
void FormatDimmLine(UINT8 index, CHAR16** text);
// The port's line, owned by the board information; NULL past the ports.
void GetSataPortLine(UINT8 index, const CHAR16** line);
// Builds the SATA port lines from the drives found (InitBoardInformation).
void BuildSataPortLines();
void FreeSataPortLines();

// The "Vimo System Tuning" choice, "Setup" byte 446, and the overclocking
// settings that follow it.
void ReadSetupChoiceByte(UINT8* current, UINT8* count);
void WriteSetupChoiceByte(UINT8 value);
void ApplyTuningChoiceToOcSettings();
void CheckOcSettingsChanged();
void SnapshotOcSettings();
// Forgets the last synchronisation (a new boot in the host tests).
void ResetOcSettingsCopies();

// 1 when "Setup" byte 447 is 0: page changes animate.
UINT8 IsSetupByte447Clear();

// At the first entry of the graphical session.
void InitBoardInformation();
// The memory-profile protocol that the start found, or NULL.
struct MEMORY_PROFILE_PROTOCOL* BoardMemoryProfiles();

// The memory controller layout: mode 1-4, and the flag that restricts the
// tuning; both 0 without the board's register file.
void ReadBoardReadoutMode(UINT8* mode, UINT8* flag);
bool GetQuestionReadoutMode(UINT16 question, UINT8* code);
void FormatDramReadout(UINT16 question, UINT8 kind, CHAR16** text);
