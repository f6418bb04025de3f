#include "gui/bench/bench_rows.h"

#include "gui/layer.h"
#include "gui/text/text_element.h"

namespace {

constexpr const char16_t* kRowTexts[kBenchLanguages] = {
    u"English – Norv Setup Utility – © 2026 Norv Systems",
    u"Deutsch – Norv Setup-Dienstprogramm – © 2026 Norv Systems",
    u"Español – Utilidad de configuración Norv Setup – © 2026 Norv Systems",
    u"Français – Utilitaire de configuration Norv Setup – © 2026 Norv Systems",
    u"日本語 – Norv Setup ユーティリティ – © 2026 Norv Systems",
    u"한국어 – Norv Setup 유틸리티 – © 2026 Norv Systems",
    u"Русский – Утилита настройки Norv Setup – © 2026 Norv Systems",
    u"简体中文 – Norv Setup 设置程序 – © 2026 Norv Systems",
    u"繁體中文 – Norv Setup 設定程式 – © 2026 Norv Systems",
};

}  // namespace

const char16_t* BenchRowText(int32_t index) { return kRowTexts[index % kBenchLanguages]; }

CTextElement* AddBenchTextRow(CLayer* parent, int32_t index, int32_t x, int32_t y) {
  auto* row = new CTextElement(parent);
  row->Release();  // its layer keeps it
  row->font_size = kBenchFontSize;
  CLayer* layer = row->GetLayer();
  layer->auto_size = true;
  layer->SetForegroundColor(kBenchText);
  layer->SetX(x);
  layer->SetY(y);
  row->SetText(reinterpret_cast<const CHAR16*>(BenchRowText(index)));
  return row;
}
