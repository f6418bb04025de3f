// The one tool-tip bubble of the GUI: a white box that sizes itself around a
// text element. Pages place, show and hide its layer; it keeps its own copy
// of the text it shows.
#pragma once

#include "gui/object.h"
#include "platform/owned.h"
#include "platform/uefi/base.h"

class CTextElement;

inline constexpr int32_t kHintBubbleBorder = 3;

class CHintBubble final : public CObject {
 public:
  // The bubble's layer goes under `parent`, hidden.
  explicit CHintBubble(CLayer* parent);

  void OnXChanged() override { PlaceText(); }
  void OnYChanged() override { PlaceText(); }
  void OnWidthChanged() override;
  void SetText(const CHAR16* text);
  CTextElement* Text() const { return text_; }

 private:
  void PlaceText();

  CTextElement* text_ = nullptr;  // lives with its layer, below the bubble's
  PoolPtr<CHAR16> copy_;
};
