#include "tests/host/engine/forms_model.h"

#include <cstdlib>
#include <cstring>

#include "engine/expression_stack.h"
#include "platform/services.h"

FormsModelTest* FormsModelTest::current_ = nullptr;

struct ModelSources {
  static FormsModelTest& M() { return *FormsModelTest::current_; }

  static EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, UINTN size, void** buffer) {
    *buffer = std::malloc(size == 0 ? 1 : size);
    ++M().liveBlocks_;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI FreePool(void* buffer) {
    std::free(buffer);
    --M().liveBlocks_;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI LocateProtocol(const EFI_GUID*, void*, void** interface) {
    *interface = nullptr;
    return EFI_NOT_FOUND;
  }

  static EFI_STATUS PageRecordAt(UINT32 index, PageRecord** page) {
    if (index >= M().pages_.size()) return EFI_INVALID_PARAMETER;
    *page = &M().pages_[index].record;
    return EFI_SUCCESS;
  }
  static EFI_STATUS PageControl(UINT32 index, UINT32 position, ControlRecord** control) {
    if (index >= M().pages_.size()) return EFI_INVALID_PARAMETER;
    ModelPage& page = M().pages_[index];
    if (page.record.HiiHandle == 0) return EFI_NOT_FOUND;
    if (position >= page.controls.size()) return EFI_INVALID_PARAMETER;
    *control = &page.controls[position];
    return EFI_SUCCESS;
  }
  static EFI_STATUS FormSetGuid(UINT16 row, EFI_GUID* guid) {
    if (row >= M().formSetRows_.size()) return EFI_NOT_FOUND;
    *guid = M().formSetRows_[row];
    return EFI_SUCCESS;
  }
  static const VariableRecord* Variable(UINT32 index) {
    return index < M().variableRecords_.size() ? &M().variableRecords_[index] : nullptr;
  }
  // Bytes past the end of a shorter value read as zero, as the cache does.
  static EFI_STATUS VariableBytes(UINT32 index, UINTN offset, UINTN width, void* out, bool) {
    auto it = M().variables_.find(index);
    if (it == M().variables_.end()) return EFI_INVALID_PARAMETER;
    auto* bytes = static_cast<UINT8*>(out);
    for (UINTN i = 0; i < width; ++i) bytes[i] = offset + i < it->second.size() ? it->second[offset + i] : 0;
    return EFI_SUCCESS;
  }
  static ByteSpan BytesFrom(const UINT8* opcode) {
    const auto& ifr = M().ifr_;
    if (ifr.empty() || opcode < ifr.data() || opcode >= ifr.data() + ifr.size()) return {};
    return ByteSpan(opcode, ifr.data() + ifr.size());
  }
  static CHAR16* Copy(const std::u16string& text) {
    auto* copy = static_cast<CHAR16*>(AllocatePoolBlock((text.size() + 1) * sizeof(CHAR16)));
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(CHAR16));
    return copy;
  }
  static CHAR16* GetString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    if (reinterpret_cast<UINT64>(handle) != kModelHandle) return nullptr;
    auto it = M().strings_.find(id);
    return it == M().strings_.end() ? nullptr : Copy(it->second);
  }
  static EFI_STRING_ID NewString(EFI_HII_HANDLE, const CHAR16* text) {
    const EFI_STRING_ID id = M().nextString_++;
    M().strings_[id] = text;
    return id;
  }
  static CHAR16* DevicePathText(UINT32 page) {
    auto it = M().devicePaths_.find(page);
    return it == M().devicePaths_.end() ? nullptr : Copy(it->second);
  }

  // ASCII case mapping and '*'/'?' patterns are all the tests need.
  static void EFIAPI Lower(EFI_UNICODE_COLLATION_PROTOCOL*, CHAR16* s) {
    for (; *s; ++s) *s = (*s >= u'A' && *s <= u'Z') ? static_cast<CHAR16>(*s + 32) : *s;
  }
  static void EFIAPI Upper(EFI_UNICODE_COLLATION_PROTOCOL*, CHAR16* s) {
    for (; *s; ++s) *s = (*s >= u'a' && *s <= u'z') ? static_cast<CHAR16>(*s - 32) : *s;
  }
  static bool Glob(const CHAR16* s, const CHAR16* p) {
    if (*p == 0) return *s == 0;
    if (*p == u'*') return Glob(s, p + 1) || (*s != 0 && Glob(s + 1, p));
    return *s != 0 && (*p == u'?' || *p == *s) && Glob(s + 1, p + 1);
  }
  static BOOLEAN EFIAPI MetaiMatch(EFI_UNICODE_COLLATION_PROTOCOL*, CHAR16* s, CHAR16* p) { return Glob(s, p); }
  static inline EFI_UNICODE_COLLATION_PROTOCOL collation{nullptr, MetaiMatch, Lower, Upper, nullptr, nullptr, nullptr};
  static EFI_UNICODE_COLLATION_PROTOCOL* Collation() { return M().withCollation_ ? &collation : nullptr; }
  static const UINT8* SpecialRow(const EFI_GUID& guid) {
    for (const auto& [g, row] : M().specialRows_) {
      if (g == guid) return row.data();
    }
    return nullptr;
  }
};

void FormsModelTest::SetUp() {
  current_ = this;
  bootServices_.AllocatePool = ModelSources::AllocatePool;
  bootServices_.FreePool = ModelSources::FreePool;
  bootServices_.LocateProtocol = ModelSources::LocateProtocol;
  LibraryServices.BootServices = &bootServices_;
  Forms = {ModelSources::PageRecordAt,   ModelSources::PageControl, ModelSources::FormSetGuid, ModelSources::Variable,
           ModelSources::VariableBytes,  ModelSources::BytesFrom,   ModelSources::GetString,   ModelSources::NewString,
           ModelSources::DevicePathText, ModelSources::Collation,   ModelSources::SpecialRow,  nullptr};
}

void FormsModelTest::TearDown() {
  ReleaseExpressionStacks();
  EXPECT_EQ(liveBlocks_, 0u) << "pool blocks left behind";
  EXPECT_EQ(OpcodeScopeStack.Depth(), 0u);
  Forms = {};
  LibraryServices.BootServices = nullptr;
  current_ = nullptr;
}

void FormsModelTest::UseIfr(const IfrBuilder& ifr) {
  ASSERT_EQ(ifr.OpenScopes(), 0u);
  ifr_ = ifr.Bytes();
}

UINT32 FormsModelTest::AddPage(UINT64 handle, UINT16 formSetRow, UINT16 parent) {
  ModelPage page;
  page.record.HiiHandle = handle;
  page.record.FormSetRow = formSetRow;
  page.record.PageIndex = static_cast<UINT16>(pages_.size());
  page.record.ParentPageIndex = parent;
  pages_.push_back(page);
  return static_cast<UINT32>(pages_.size() - 1);
}

ControlRecord& FormsModelTest::AddControl(UINT32 page, ControlType type, EFI_QUESTION_ID id, const UINT8* opcode,
                                          UINT32 variable) {
  ControlRecord c{};
  c.HiiHandle = pages_[page].record.HiiHandle;
  c.Type = static_cast<UINT16>(type);
  c.QuestionId = id;
  c.PageIndex = static_cast<UINT16>(page);
  c.VariableIndex = variable;
  c.Opcode = AddressOf(opcode);
  pages_[page].controls.push_back(c);
  pages_[page].record.ControlCount = static_cast<UINT32>(pages_[page].controls.size());
  return pages_[page].controls.back();
}

std::u16string FormsModelTest::StringOf(EFI_STRING_ID id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? u"<none>" : it->second;
}
