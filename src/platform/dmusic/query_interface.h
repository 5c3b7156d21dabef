// QueryInterface for objects that answer one interface.
#pragma once

#include "platform/com.h"

namespace platform::dmusic {

template <typename Interface> HRESULT AnswerInterface(Interface* self, REFIID wanted, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(riid == wanted))
        return E_NOINTERFACE;
    self->AddRef();
    *object = self;
    return S_OK;
}

} // namespace platform::dmusic
