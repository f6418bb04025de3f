// Varstores that other drivers serve: the engine reads them through
// ExtractConfig and writes them through RouteConfig, in configuration
// strings built from the variable's record. The decoding of a response is
// a pure function of its text; the rest calls the HII protocols.
#pragma once

#include "engine/config_text.h"
#include "engine/ifr_records.h"

// The "UndiNVData" store of this GUID is never written: its driver rejects
// every write, so the engine reports success without routing anything.
inline constexpr EFI_GUID kUndiNvDataGuid = {
    0xA31ABB16, 0xC627, 0x475B, {0x98, 0x8E, 0x7E, 0xE0, 0x77, 0x67, 0x40, 0xF3}};

// The record's name, up to its NUL or the end of its field.
ConfigView RecordName(const VariableRecord& record);
inline bool IsNameValueStore(const VariableRecord& record) { return (record.StoreFlags & kVariableNameValue) != 0; }

// Appends "GUID=..&NAME=..&PATH=.." for the record; the path is that of the
// driver that installed the record's package list.
EFI_STATUS AppendConfigHdr(ConfigText& text, const VariableRecord& record);
// The same in a new pool string in `*string` (the old one freed) and its
// size in bytes with the NUL.
EFI_STATUS BuildConfigHdr(const VariableRecord& record, CHAR16** string, UINTN* size);
// Appends "&OFFSET=%x&WIDTH=%x" to `*request`, growing it.
EFI_STATUS AppendBlockName(CHAR16** request, UINTN* size, UINTN offset, UINTN width);

// The value of a response as exactly `width` bytes, zero-padded when the
// response carries fewer: callers index the buffer by the record's size.
// EFI_NOT_FOUND for a response that does not parse.
EFI_STATUS DecodeVarStoreResponse(ConfigView response, const VariableRecord& record, UINTN width,
                                  PoolPtr<UINT8>* value);

// Reads `width` bytes of the store from `offset` into a new buffer.
EFI_STATUS ReadHiiVarStore(const VariableRecord& record, UINT8** buffer, UINTN offset, UINTN width);
// Writes the first `width` bytes of `buffer` as the whole store.
EFI_STATUS WriteHiiVarStore(const VariableRecord& record, const UINT8* buffer, UINTN width);

// The handle that the first "&PATH=" of a configuration string leads to.
EFI_STATUS ConfigPathToDevicePath(const CHAR16* config, EFI_HANDLE* handle);
// Writes a block into the form browser's copy of a varstore.
EFI_STATUS SetBrowserData(UINTN size, const UINT8* block, const EFI_GUID* guid, const CHAR16* name);
