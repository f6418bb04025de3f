// Where the modal loops get their actions from: keys of the board's key-code
// input and the ticks of a 100 ms timer, one at a time.
#pragma once

#include "platform/board/key_code.h"
#include "platform/uefi/base.h"

enum class ActionKind : UINT32 { None = 0, Key = 1, Tick = 2, Mouse = 3 };

struct ActionObject;

struct ActionMethods {
  EFI_STATUS (*Create)(ActionObject** object);
  EFI_STATUS (*Destroy)(ActionObject* object, bool free);
  // Success while an action is pending; EFI_UNSUPPORTED when none came.
  EFI_STATUS (*GetAction)(ActionObject* object);
  EFI_STATUS (*ClearAction)(ActionObject* object);
};

// A click of the pointer on a cell; the click map turns its kind into a
// control action.
struct ClickRecord {
  UINT32 Row;
  UINT32 Column;
  UINT32 Kind;
};
using MouseAction = ClickRecord;

struct ActionObject {
  const ActionMethods* Methods;
  ActionKind Kind;
  union {
    KeyEventRecord Key;
    UINT32 Ticks;
    MouseAction Mouse;
  } Data;
  // Ticks since the last tick action; the timer's notify adds to it.
  UINT32 TickCounter;
  EFI_EVENT Timer;
};
static_assert(sizeof(ActionObject::Data) == 20);

extern constinit ActionMethods ActionObjectClass;

// The action object from which the modal loops read; NULL outside them.
extern constinit ActionObject* ActiveActionObject;

inline constexpr UINT64 kActionTickUnits = 1'000'000;  // 100 ms
inline constexpr UINT64 kKeyWaitUnits = 500'000;       // 50 ms

// One key of the console-in handle's key-code input, waiting up to 50 ms;
// keys typed ahead of it are dropped. EFI_NOT_READY when none came.
EFI_STATUS ReadKeyStrokeWithTimeout(KeyEventRecord* key);
// The same without waiting: EFI_NOT_READY when no key has been typed.
EFI_STATUS ReadWaitingKeyStroke(KeyEventRecord* key);
