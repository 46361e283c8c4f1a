// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted folder for what the file system cannot show on demand (items twice, slow or
// dead folders, failures): its items are names, given by the test.

#include "FolderStub.h"
#include "ShellFolder.h"
#include "TaskAllocator.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace treetest {

using namespace listavo;

// Its items are names; each item's bytes are the count, the name and a zero.
inline LPITEMIDLIST NameItem(const std::string& name) {
    const size_t cb = 2 + name.size() + 1;
    auto* p = static_cast<uint8_t*>(TaskAllocator::instance().Alloc(cb + 2));
    p[0] = static_cast<uint8_t>(cb & 0xFF);
    p[1] = static_cast<uint8_t>(cb >> 8);
    std::memcpy(p + 2, name.c_str(), name.size() + 1);
    p[cb] = p[cb + 1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(p);
}

inline std::string ItemName(LPCITEMIDLIST item) {
    return reinterpret_cast<const char*>(item) + 2;
}

class ScriptedEnum final : public IEnumIDList {
public:
    explicit ScriptedEnum(std::vector<std::string> names) : names_(std::move(names)) {}
    HRESULT Next(uint32_t count, LPITEMIDLIST* items, uint32_t* fetched) override {
        uint32_t got = 0;
        while (got < count && pos_ < names_.size())
            items[got++] = NameItem(names_[pos_++]);
        if (fetched)
            *fetched = got;
        return got == count ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        pos_ = 0;
        return S_OK;
    }
    HRESULT Skip(uint32_t) override { return E_NOTIMPL; }

private:
    std::vector<std::string> names_;
    size_t pos_ = 0;
};

class ScriptedFolder final : public listavo::test::FolderStub {
public:
    std::vector<std::string> names;
    HRESULT enumResult = S_OK;
    HRESULT attributesResult = S_OK;
    uint32_t attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    // Runs on the reading thread when the folder is enumerated.
    std::function<void()> onEnum;

    HRESULT EnumObjects(WindowId, uint32_t, ComPtr<IEnumIDList>& out) override {
        if (onEnum)
            onEnum();
        if (enumResult != S_OK)
            return enumResult;
        out = MakeCom<ScriptedEnum>(names);
        return S_OK;
    }
    HRESULT BindToObject(LPCITEMIDLIST, ComPtr<IShellFolder>&) override { return E_FAIL; }
    HRESULT CompareIDs(uint32_t, LPCITEMIDLIST a, LPCITEMIDLIST b) override {
        return MakeCompareResult(ItemName(a).compare(ItemName(b)));
    }
    HRESULT GetAttributesOf(uint32_t, const LPCITEMIDLIST*, uint32_t* a) override {
        if (attributesResult != S_OK) {
            *a = 0;
            return attributesResult;
        }
        *a &= attributes;
        return S_OK;
    }
    HRESULT GetDisplayNameOf(LPCITEMIDLIST list, uint32_t flags, STRRET* name) override {
        const std::string n = IsEmptyPidl(list) ? std::string("scripted") : ItemName(list);
        return SetStrRet(*name, (flags & SHGDN_FORPARSING) ? "/scripted/" + n : n);
    }
};

} // namespace treetest
