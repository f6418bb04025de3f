// The message box: a popup frame around a wrapped message, with buttons or
// a percentage bar below it. The message is a subtitle child that the box
// owns.
#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/post_status.h"
#include "engine/strings.h"
#include "platform/owned.h"
#include "textui/action_object.h"
#include "textui/box_controls.h"
#include "textui/built_opcodes.h"
#include "textui/control_actions.h"
#include "textui/message_box_parts.h"
#include "textui/screen.h"
#include "textui/text_measure.h"

namespace {

// Builds, lays out, draws and drives a popup box that asks for a choice. Create makes the box with
// its message child, Initialize turns the prompt into colours, title, width and height, Draw
// paints the whole, and HandleAction moves the selection or reports it through the callback. Style
// and BoxLegend must be set before Initialize, which derives the colours and the width from them.
// The button type is set afterwards, because it adds rows to the height that Initialize computes.
constexpr UINT32 kMaximumBoxWidth = 45;
constexpr UINT32 kTextPadding = 4;
constexpr UINT32 kLegendPadding = 8;
// Frame, a blank row and the frame again around the message; the buttons
// take a separator and a row of their own.
constexpr UINT32 kRowsAroundMessage = 4;
constexpr UINT32 kButtonRows = 2;
constexpr UINT32 kMessageTopOffset = 2;

MessageBoxControl& AsMessageBox(BaseObject* object) { return *static_cast<MessageBoxControl*>(object); }

EFI_STATUS MessageBoxCreate(BaseObject** object) {
  if (const EFI_STATUS status = CreateDerivedObject(object, sizeof(MessageBoxControl), PopupBoxControlClass.Object,
                                                    &MessageBoxControlClass.Control.Object);
      EFI_ERROR(status)) {
    return status;
  }
  BaseObject* message = nullptr;
  // The box exists before its message does. If the message cannot be made, the box is destroyed
  // again and the caller's pointer cleared, so that no half-built box gets out.
  if (const EFI_STATUS status = SubtitleControlClass.Control.Object.Create(&message); EFI_ERROR(status)) {
    IgnoreStatus(MessageBoxControlClass.Control.Object.Destroy(*object, true));
    *object = nullptr;
    return status;
  }
  AsMessageBox(*object).Message = static_cast<SubtitleControl*>(message);
  return EFI_SUCCESS;
}

// Releases what this class added, then hands over to the popup class. That call comes last because
// it may free the object itself. Null counts as already destroyed.
EFI_STATUS MessageBoxDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  MessageBoxControl& box = AsMessageBox(object);
  if (box.Message != nullptr) IgnoreStatus(SubtitleControlClass.Control.Object.Destroy(box.Message, true));
  box.Message = nullptr;
  IgnoreStatus(FreePoolAndClear(&box.BoxLegend));
  IgnoreStatus(FreePoolAndClear(&box.Options));
  // The frame puts back the screen it saved: a dismissed box always leaves
  // what was under it.
  return PopupBoxControlClass.Object.Destroy(object, free);
}

// The cast holds only for a record that was built around a MessageBoxPrompt, so a box has to be
// initialized with such a record.
const MessageBoxPrompt* PromptOf(const ControlRecord& record) {
  return reinterpret_cast<const MessageBoxPrompt*>(OpcodeOf(record));
}

// No title for id 0; a blank one when the string cannot be read.
EFI_STATUS ReadTitle(MessageBoxControl& box) {
  const EFI_STRING_ID id = PromptOf(box.Record)->Title;
  if (id == 0) return EFI_SUCCESS;
  box.Title = GetHiiString(StringsHandleOf(box.Record), id, nullptr);
  if (box.Title == nullptr) box.Title = DuplicateString(u" ");
  return box.Title == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

// Takes the wider of message and title plus padding, up to the maximum. A message of 30 cells with
// a title of 10 gives 34; one of 60 gives 45, and its text has to wrap.
UINT16 BoxWidth(const MessageBoxControl& box) {
  const MessageBoxPrompt& prompt = *PromptOf(box.Record);
  // The prompt may hold a marker for the engine's own strings instead of a real handle; the marker
  // is exchanged for the engine's handle here.
  const EFI_HII_HANDLE handle = prompt.TextHandle == kEngineStringsHandle
                                    ? kEngineHiiHandleAlias
                                    : reinterpret_cast<EFI_HII_HANDLE>(prompt.TextHandle);
  UINTN width = GetMultiLineWidthColumns(handle, prompt.Text);
  if (box.Title != nullptr) width = std::max(width, TextCellWidth(TextView(box.Title)));
  width += kTextPadding;
  // The legend can widen the box only while Type is 0. A type set after Initialize therefore has
  // no influence on this test.
  if (box.Type == 0 && box.BoxLegend != nullptr) {
    width = std::max<UINTN>(width, TextCellWidth(TextView(box.BoxLegend)) + kLegendPadding);
  }
  return static_cast<UINT16>(std::min<UINTN>(width, kMaximumBoxWidth));
}

// The message: as wide as the box inside its frame, and as tall as its
// wrapped lines, but never so tall that the buttons leave the screen.
EFI_STATUS InitializeMessage(MessageBoxControl& box) {
  SubtitleControl& message = *box.Message;
  // The opcode is a member of the box rather than a local, so that it lasts as long as the message
  // initialized from its address.
  box.MessageOpcode = MakeSubtitleOpcode(PromptOf(box.Record)->Text);
  const ControlRecord record =
      RecordForOpcode(&box.MessageOpcode, PromptOf(box.Record)->TextHandle, ControlType::Subtitle);
  if (const EFI_STATUS status = SubtitleControlClass.Control.Object.Initialize(&message, &record); EFI_ERROR(status)) {
    return status;
  }
  const auto innerWidth = static_cast<UINT16>(box.Width - 2);
  // The height of 1 is provisional. The wrap depends on the width, so the line count can be asked
  // for only after this call, and the real height is stored further down.
  if (const EFI_STATUS status = SubtitleControlClass.Control.SetDimensions(&message, innerWidth, 1);
      EFI_ERROR(status)) {
    return status;
  }
  UINT16 lines = 0;
  if (const EFI_STATUS status = SubtitleControlClass.Control.GetControlHeight(&message, nullptr, &lines);
      EFI_ERROR(status)) {
    return status;
  }
  // Two rows are held back for the buttons that MessageBoxSetType may add later. A message of 3
  // lines gives a height of 7, or 9 with buttons. On a 25-row screen the height stops at 23, which
  // the buttons bring to 25.
  const UINT32 tallest = ScreenRows > kButtonRows ? ScreenRows - kButtonRows : ScreenRows;
  box.Height = static_cast<UINT16>(std::min<UINT32>(lines + kRowsAroundMessage, tallest));
  message.Foreground = box.Foreground;
  message.Background = box.Background;
  // The message starts two rows below the top of the box, so this height ends it just above the
  // bottom frame: in a box of 7 rows it covers rows 2 to 5, and row 6 is the frame.
  message.Height = static_cast<UINT16>(box.Height - 3);
  return SubtitleControlClass.SetTextAlignment(&message, static_cast<UINT8>(TextAlignment::Centre));
}

EFI_STATUS MessageBoxInitialize(BaseObject* object, const ControlRecord* record) {
  // This wipe has to come before the popup is initialized and drawn, or it would take the box away
  // with the rest.
  if (CurrentPostStatus == PostStatus::Booting) {
    ClearGraphicsScreen();
    ClearScreen();
  }
  if (const EFI_STATUS status = PopupBoxControlInitialize(object, record); EFI_ERROR(status)) return status;
  MessageBoxControl& box = AsMessageBox(object);
  const UINT8 attribute = MessageBoxStyleAttribute(box.Style);
  // A text attribute holds the foreground in its low half and the background in its high half:
  // 0x71 splits into 0x01 and 0x70.
  box.Foreground = attribute & 0x0F;
  box.Background = attribute & 0xF0;
  box.Framed = 1;
  // The title comes before the width because BoxWidth measures it, and the width before the
  // message because the wrap depends on it.
  if (const EFI_STATUS status = ReadTitle(box); EFI_ERROR(status)) return status;
  box.Width = BoxWidth(box);
  return InitializeMessage(box);
}

EFI_STATUS MessageBoxDraw(BaseObject* object) {
  MessageBoxControl& box = AsMessageBox(object);
  IgnoreStatus(PopupBoxControlDraw(object));
  DrawMessageBoxButtons(box);
  SubtitleControl& message = *box.Message;
  // The position is worked out from the box on every draw, so the message follows a box that has
  // been moved.
  IgnoreStatus(SubtitleControlClass.Control.SetPosition(&message, static_cast<UINT16>(box.Left + 1),
                                                        static_cast<UINT16>(box.Top + kMessageTopOffset)));
  // The upper bits of Type carry the alignment. It replaces the centring from Initialize, since
  // the type may have been set after that.
  IgnoreStatus(SubtitleControlClass.SetTextAlignment(&message, box.Type >> kMessageBoxAlignmentShift));
  IgnoreStatus(SubtitleControlClass.Control.Object.Draw(&message));
  const MessageBoxButtons buttons = ButtonsOf(box.Type);
  // The legend takes the bottom frame line only in boxes that offer no buttons to choose from.
  if ((buttons == MessageBoxButtons::None || buttons == MessageBoxButtons::Percentage) && box.BoxLegend != nullptr) {
    DrawPopupTitleLine(box, box.Top + box.Height - 1u, box.BoxLegend);
  }
  MarkRowsDirty(box.Top, std::min<UINT32>(box.Top + box.Height, ScreenRows - 1));
  FlushScreenBuffer();
  return EFI_SUCCESS;
}

// Stores the choice in the callback data before the call, so that the callback finds it there.
// Data and callback are each optional; without data the callback can still read Selected from the
// box it is given.
void Report(MessageBoxControl& box) {
  auto* data = static_cast<ControlCallbackData*>(box.CallbackData);
  if (data != nullptr) data->Payload.Choice = box.Selected;
  if (box.Callback != nullptr) box.Callback(box.CallbackContext, &box, data);
}

void MoveLeft(MessageBoxControl& box) {
  switch (ButtonsOf(box.Type)) {
    case MessageBoxButtons::Options:
      // Options stop at either end and do not wrap round, while a pair of buttons goes straight to
      // index 0 or 1.
      if (box.Selected != 0) --box.Selected;
      break;
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::YesNo:
      box.Selected = 0;
      break;
    default:
      break;  // one button or none: nothing to move to
  }
}

void MoveRight(MessageBoxControl& box) {
  switch (ButtonsOf(box.Type)) {
    case MessageBoxButtons::Options:
      // With 3 options the selection stops at 2, and with none it stays where it is.
      if (box.Selected + 1u < box.OptionCount) ++box.Selected;
      break;
    case MessageBoxButtons::OkCancel:
    case MessageBoxButtons::YesNo:
      box.Selected = 1;
      break;
    default:
      break;
  }
}

// Anything but a key is refused as unsupported. A key counts as handled even if it maps to no
// action of the box, so success does not mean that something changed.
EFI_STATUS MessageBoxHandleAction(BaseObject* object, ActionObject* action) {
  if (action->Kind != ActionKind::Key) return EFI_UNSUPPORTED;
  MessageBoxControl& box = AsMessageBox(object);
  switch (static_cast<ControlActionCode>(MapKeyToActionHook(action->Data.Key))) {
    case ControlActionCode::Left:
      MoveLeft(box);
      IgnoreStatus(MessageBoxDraw(object));
      break;
    case ControlActionCode::Right:
      MoveRight(box);
      IgnoreStatus(MessageBoxDraw(object));
      break;
    case ControlActionCode::Select:
      // Without buttons there is nothing to select, so the key is swallowed and the box stays
      // open.
      if (ButtonsOf(box.Type) != MessageBoxButtons::None) Report(box);
      break;
    case ControlActionCode::Abort:
      // Escape is reported as a choice of its own. It overwrites Selected, so the button that was
      // highlighted is no longer known afterwards.
      box.Selected = kEscapeChoice;
      Report(box);
      IgnoreStatus(action->Methods->ClearAction(action));
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

// A type with buttons takes their two rows once, however often it is set.
EFI_STATUS MessageBoxSetType(MessageBoxControl* box, UINT8 type) {
  const bool hadButtons = ButtonsOf(box->Type) != MessageBoxButtons::None;
  box->Type = type;
  // Call this after Initialize, which assigns Height anew and would drop the two rows; since the
  // box would then already count as having buttons, setting the type again would not bring them
  // back. Going back to a type without buttons keeps the rows.
  if (!hadButtons && ButtonsOf(type) != MessageBoxButtons::None) box->Height += kButtonRows;
  return EFI_SUCCESS;
}

}  // namespace

// Maps a style number to a text attribute, background in the high half and foreground in the low.
// Numbers without a case of their own get 0x1F.
UINT8 MessageBoxStyleAttribute(UINT32 style) {
  switch (style) {
    case 1:
      return 0x71;
    case 3:
      return 0x2F;
    case 4:
    case 5:
      return 0x4F;
    case 6:
    case 7:
      return 0x7F;
    default:
      return 0x1F;
  }
}

// Callers reach the box through this table. GetControlHeight is answered with a stub because the
// box settles its own height in Initialize.
constinit MessageBoxMethods MessageBoxControlClass = {
    .Control =
        {
            .Object =
                {
                    .Create = MessageBoxCreate,
                    .Destroy = MessageBoxDestroy,
                    .Initialize = MessageBoxInitialize,
                    .Draw = MessageBoxDraw,
                    .HandleAction = MessageBoxHandleAction,
                    .SetCallback = ForwardSetCallbackToControl,
                },
            .SetFocus = SetFocusUnconditional,
            .SetPosition = ForwardSetPositionToControl,
            .SetDimensions = ForwardSetDimensionsToControl,
            .SetAttributes = ForwardSetAttributesToControl,
            .GetControlHeight = ReturnUnsupportedStub,
        },
    .SetMessageBoxType = MessageBoxSetType,
};
