// The few COM calls DirectMusic is reached through: per-thread start-up and object creation by
// class and interface id.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

constexpr HRESULT CO_E_NOTINITIALIZED = HRESULT(0x800401F0u);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);

// S_OK the first time on a thread, S_FALSE when COM was already started there; each success
// must be matched by one CoUninitialize.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// Makes an object of `classId` (the DirectMusic performance or loader) and answers its
// `interfaceId` interface. COM must be started on the calling thread.
HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId, void** object);
