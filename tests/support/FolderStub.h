// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A namespace folder that can do nothing: every call answers E_NOTIMPL (a parse gives no
// list). A test's scripted folder derives from it and overrides only what it scripts.

#include "ShellFolder.h"

#include <string>

namespace listavo::test {

class FolderStub : public IShellFolder {
public:
    HRESULT ParseDisplayName(WindowId, const std::string&, uint32_t*, LPITEMIDLIST* list,
                             uint32_t*) override {
        *list = nullptr;
        return E_NOTIMPL;
    }
    HRESULT EnumObjects(WindowId, uint32_t, ComPtr<IEnumIDList>&) override { return E_NOTIMPL; }
    HRESULT BindToObject(LPCITEMIDLIST, ComPtr<IShellFolder>&) override { return E_NOTIMPL; }
    HRESULT CompareIDs(uint32_t, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
    HRESULT GetAttributesOf(uint32_t, const LPCITEMIDLIST*, uint32_t*) override {
        return E_NOTIMPL;
    }
    HRESULT GetUIObjectOf(WindowId, uint32_t, const LPCITEMIDLIST*,
                          ComPtr<IContextMenu>&) override {
        return E_NOTIMPL;
    }
    HRESULT GetDisplayNameOf(LPCITEMIDLIST, uint32_t, STRRET*) override { return E_NOTIMPL; }
    HRESULT SetNameOf(WindowId, LPCITEMIDLIST, const std::string&, uint32_t,
                      LPITEMIDLIST*) override {
        return E_NOTIMPL;
    }
};

} // namespace listavo::test
