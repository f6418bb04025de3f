#include "engine/hii_varstore.h"

#include <algorithm>

#include "engine/callback_state.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"

namespace {

EFI_BOOT_SERVICES& Boot() { return *EngineServices.BootServices; }

EFI_STATUS DriverHandleOf(const VariableRecord& record, EFI_HANDLE* driver) {
  if (HiiProtocols.Database == nullptr) return EFI_NOT_READY;
  return HiiProtocols.Database->GetPackageListHandle(HiiProtocols.Database, HandleOf(record.HiiHandle), driver);
}

// The text after the header's path, where name/value elements begin.
ConfigView AfterPath(ConfigView response) {
  const UINTN at = response.find(kConfigPathKey);
  if (at == ConfigView::npos) return {};
  const UINTN next = response.find(u'&', at + kConfigPathKey.size());
  return next == ConfigView::npos ? ConfigView() : response.substr(next);
}

EFI_STATUS DecodeNumber(ConfigView digits, std::span<UINT8> out) {
  UINTN size = 0;
  UINTN read = 0;
  if (HexStringToBuffer(nullptr, &size, digits, &read) != EFI_BUFFER_TOO_SMALL) return EFI_SUCCESS;
  PoolPtr<UINT8> number = AllocateZeroed<UINT8>(size);
  if (!number) return EFI_OUT_OF_RESOURCES;
  if (EFI_ERROR(HexStringToBuffer(number.Get(), &size, digits, &read))) return EFI_NOT_FOUND;
  __builtin_memcpy(out.data(), number.Get(), std::min(size, out.size()));
  return EFI_SUCCESS;
}

EFI_STATUS DecodeText(ConfigView digits, std::span<UINT8> out) {
  UINTN size = 0;
  UINTN read = 0;
  if (DecodeNameValueString(nullptr, &size, digits, &read) != EFI_BUFFER_TOO_SMALL) return EFI_SUCCESS;
  PoolPtr<UINT8> text = AllocateZeroed<UINT8>(size);
  if (!text) return EFI_OUT_OF_RESOURCES;
  if (EFI_ERROR(DecodeNameValueString(text.Get(), &size, digits, &read))) return EFI_NOT_FOUND;
  __builtin_memcpy(out.data(), text.Get(), std::min(size, out.size()));
  return EFI_SUCCESS;
}

EFI_STATUS AppendRequestTail(ConfigText& request, const VariableRecord& record, UINTN offset, UINTN width) {
  if (IsNameValueStore(record)) {
    request.Append(u"&").Append(RecordName(record));
  } else {
    request.Append(kConfigOffsetKey).AppendNumber(offset).Append(kConfigWidthKey).AppendNumber(width);
  }
  return request.Ok() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS Extract(const VariableRecord& record, const CHAR16* request, PoolPtr<CHAR16>* results) {
  CHAR16* progress = nullptr;
  if (!IsNameValueStore(record)) {
    if (HiiProtocols.ConfigRouting == nullptr) return EFI_NOT_READY;
    return HiiProtocols.ConfigRouting->ExtractConfig(HiiProtocols.ConfigRouting, request, &progress,
                                                     results->OutParam());
  }
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = DriverHandleOf(record, &driver);
  if (EFI_ERROR(status)) return status;
  void* access = nullptr;
  status = Boot().HandleProtocol(driver, &EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID, &access);
  if (EFI_ERROR(status)) return status;
  auto* config = static_cast<EFI_HII_CONFIG_ACCESS_PROTOCOL*>(access);
  return config->ExtractConfig(config, request, &progress, results->OutParam());
}

bool IsUndiStore(const VariableRecord& record) {
  return record.Guid == kUndiNvDataGuid && RecordName(record) == u"UndiNVData";
}

// A name/value value longer than a number is a UCS-2 string up to its NUL.
ConfigView ValueAsText(const UINT8* buffer, UINTN width) {
  const auto* chars = reinterpret_cast<const CHAR16*>(buffer);
  const ConfigView text(chars, width / sizeof(CHAR16));
  return text.substr(0, text.find(u'\0'));
}

EFI_STATUS AppendWriteTail(ConfigText& resp, const VariableRecord& record, const UINT8* buffer, UINTN width) {
  const ByteSpan bytes(buffer, width);
  if (!IsNameValueStore(record)) {
    resp.Append(kConfigOffsetKey).AppendNumber(0).Append(kConfigWidthKey).AppendNumber(width);
    resp.Append(kConfigValueKey).AppendValueDigits(bytes);
  } else {
    resp.Append(u"&").Append(RecordName(record)).Append(u"=");
    if (width <= kMaxNumericValueBytes) {
      resp.AppendValueDigits(bytes);
    } else {
      resp.AppendStringValueDigits(ValueAsText(buffer, width));
    }
    resp.Append(u"&");
  }
  return resp.Ok() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace

ConfigView RecordName(const VariableRecord& record) {
  const ConfigView field(record.Name, kVariableNameChars);
  return field.substr(0, field.find(u'\0'));
}

EFI_STATUS AppendConfigHdr(ConfigText& text, const VariableRecord& record) {
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = DriverHandleOf(record, &driver);
  if (EFI_ERROR(status)) return status;
  void* path = nullptr;
  status = Boot().HandleProtocol(driver, &EFI_DEVICE_PATH_PROTOCOL_GUID, &path);
  if (EFI_ERROR(status)) return status;
  const UINTN pathSize = GetDevicePathSize(static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path));
  text.Append(kConfigGuidKey).AppendBytes(ByteSpan(reinterpret_cast<const UINT8*>(&record.Guid), sizeof(EFI_GUID)));
  text.Append(kConfigNameKey).AppendNameDigits(RecordName(record));
  text.Append(kConfigPathKey).AppendBytes(ByteSpan(static_cast<const UINT8*>(path), pathSize));
  return text.Ok() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS BuildConfigHdr(const VariableRecord& record, CHAR16** string, UINTN* size) {
  if (string == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  ConfigText text;
  const EFI_STATUS status = AppendConfigHdr(text, record);
  if (EFI_ERROR(status)) return status;
  PoolPtr<CHAR16> old(*string);
  *size = text.SizeInBytes();
  *string = text.Release().Release();
  return EFI_SUCCESS;
}

EFI_STATUS AppendBlockName(CHAR16** request, UINTN* size, UINTN offset, UINTN width) {
  if (request == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  ConfigText text;
  if (*request != nullptr) text.Append(ConfigView(*request, StringLength(*request)));
  text.Append(kConfigOffsetKey).AppendNumber(offset).Append(kConfigWidthKey).AppendNumber(width);
  if (!text.Ok()) return EFI_OUT_OF_RESOURCES;
  PoolPtr<CHAR16> old(*request);
  *size = text.SizeInBytes();
  *request = text.Release().Release();
  return EFI_SUCCESS;
}

EFI_STATUS DecodeVarStoreResponse(ConfigView response, const VariableRecord& record, UINTN width,
                                  PoolPtr<UINT8>* value) {
  const bool nameValue = IsNameValueStore(record);
  if (!IsWellFormedResponse(response, !nameValue)) return EFI_NOT_FOUND;
  std::optional<ConfigView> digits =
      nameValue ? NameValueElement(AfterPath(response), RecordName(record)) : ConfigElement(response, kConfigValueKey);
  if (!digits) return EFI_NOT_FOUND;
  PoolPtr<UINT8> out = AllocateZeroed<UINT8>(std::max<UINTN>(width, 1));
  if (!out) return EFI_OUT_OF_RESOURCES;
  const std::span<UINT8> bytes(out.Get(), width);
  const EFI_STATUS status =
      (nameValue && width > kMaxNumericValueBytes) ? DecodeText(*digits, bytes) : DecodeNumber(*digits, bytes);
  if (EFI_ERROR(status)) return status;
  *value = std::move(out);
  return EFI_SUCCESS;
}

EFI_STATUS ReadHiiVarStore(const VariableRecord& record, UINT8** buffer, UINTN offset, UINTN width) {
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  ConfigText request;
  EFI_STATUS status = AppendConfigHdr(request, record);
  if (EFI_ERROR(status)) return status;
  status = AppendRequestTail(request, record, offset, width);
  if (EFI_ERROR(status)) return status;
  PoolPtr<CHAR16> results;
  {
    ScopedCallbackFlag flag;
    Callbacks.CurrentCallbackHandle = record.HiiHandle;
    status = Extract(record, request.Text(), &results);
    Callbacks.CurrentCallbackHandle = 0;
  }
  if (EFI_ERROR(status)) return status;
  if (!results) return EFI_NOT_FOUND;
  PoolPtr<UINT8> value;
  status = DecodeVarStoreResponse(ConfigView(results.Get(), StringLength(results.Get())), record, width, &value);
  if (EFI_ERROR(status)) return status;
  *buffer = value.Release();
  return EFI_SUCCESS;
}

EFI_STATUS WriteHiiVarStore(const VariableRecord& record, const UINT8* buffer, UINTN width) {
  if (IsUndiStore(record)) return EFI_SUCCESS;
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  if (HiiProtocols.ConfigRouting == nullptr) return EFI_NOT_READY;
  ConfigText resp;
  EFI_STATUS status = AppendConfigHdr(resp, record);
  if (EFI_ERROR(status)) return status;
  status = AppendWriteTail(resp, record, buffer, width);
  if (EFI_ERROR(status)) return status;
  ScopedCallbackFlag flag;
  CHAR16* progress = nullptr;
  return HiiProtocols.ConfigRouting->RouteConfig(HiiProtocols.ConfigRouting, resp.Text(), &progress);
}
