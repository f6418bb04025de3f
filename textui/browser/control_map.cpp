// Which class shows a control type, and the frame callback it reports to.
#include "textui/browser/browser_controls.h"

namespace {

// The labels, actions and reset buttons do their own work; selecting one
// reaches its frame and nothing more happens there.
void IgnoreSelection(BaseObject*, BaseObject*, void*) {}

constexpr UINT32 kPageRecordSize = 12;
constexpr UINT32 kStoreRecordSize = 32;
constexpr UINT32 kPasswordRecordSize = 40;

// Shared by every control of a kind: a control fills the payload just
// before it calls.
constinit ControlCallbackData TabTemplate = {CallbackKind::GoToTab, kPageRecordSize, {}};
constinit ControlCallbackData LinkTemplate = {CallbackKind::SelectPage, kPageRecordSize, {}};
constinit ControlCallbackData StoreTemplate = {CallbackKind::StoreValue, kStoreRecordSize, {}};
[[maybe_unused]] constinit ControlCallbackData PasswordTemplate = {
    CallbackKind::StorePassword, kPasswordRecordSize, {}};

constexpr ControlMapEntry kControlMap[] = {
    {kTabRowControlType, &TabBarControlClass, TabSelectedCallback, &TabTemplate},
    {ControlType::Link, &SubmenuControlClass, SubmenuSelectedCallback, &LinkTemplate},
    {kLabelControlType, &LabelControlClass, IgnoreSelection, nullptr},
    {ControlType::Text, &TextControlClass, nullptr, nullptr},
    {ControlType::Subtitle, &SubtitleControlClass.Control, nullptr, nullptr},
    {ControlType::Action, &ActionControlClass, IgnoreSelection, nullptr},
    {ControlType::ResetButton, &ResetButtonControlClass, IgnoreSelection, nullptr},
    {ControlType::Numeric, &NumericControlClass, StoreValueCallback, &StoreTemplate},
    {ControlType::Date, &DateControlClass, nullptr, nullptr},
    {ControlType::Time, &TimeControlClass, nullptr, nullptr},
};

}  // namespace

const ControlMapEntry* FindControlMapEntry(ControlType type) {
  for (const ControlMapEntry& entry : kControlMap) {
    if (entry.Type == type) return &entry;
  }
  return nullptr;
}
