// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An enumerator over items known in advance (the desktop's virtual items, the volumes, the
// trash), optionally followed by the items of another enumerator.

#include "ItemData.h"
#include "ShellFolder.h"

#include <vector>

namespace listavo {

// Hands out its own items first, encoding a fresh list for each, then passes the rest of the
// request on to `then_`. Next answers S_OK only when the full count was delivered and S_FALSE when
// the items ran out; pos_ is the only state kept here.
class ItemListEnumerator final : public IEnumIDList {
public:
    explicit ItemListEnumerator(std::vector<ItemData> items, ComPtr<IEnumIDList> then = {})
        : items_(std::move(items)), then_(std::move(then)) {}

    HRESULT Next(uint32_t count, LPITEMIDLIST* items, uint32_t* fetched) override {
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        uint32_t got = 0;
        while (got < count && pos_ < items_.size()) {
            LPITEMIDLIST item = EncodeItem(&TaskAllocator::instance(), items_[pos_]);
            // pos_ has not moved yet, so a later call tries the same item again.
            if (!item)
                break;
            ++pos_;
            items[got++] = item;
        }
        // Items still left with the request unfilled means encoding failed; those already stored
        // belong to the caller.
        if (got < count && pos_ < items_.size()) {
            if (fetched)
                *fetched = got;
            return E_OUTOFMEMORY;
        }
        if (got < count && then_) {
            uint32_t more = 0;
            const HRESULT hr = then_->Next(count - got, items + got, &more);
            // Counted before the failure check, so the caller learns of every list it must free.
            got += more;
            if (FAILED(hr)) {
                if (fetched)
                    *fetched = got;
                return hr;
            }
        }
        if (fetched)
            *fetched = got;
        return got == count ? S_OK : S_FALSE;
    }

    HRESULT Reset() override {
        pos_ = 0;
        return then_ ? then_->Reset() : S_OK;
    }

    // Goes through Next to cross into `then_` correctly, then frees the lists it made.
    HRESULT Skip(uint32_t count) override {
        std::vector<LPITEMIDLIST> skipped(count);
        uint32_t got = 0;
        const HRESULT hr = Next(count, skipped.data(), &got);
        for (uint32_t i = 0; i < got; ++i)
            FreePidl(&TaskAllocator::instance(), skipped[i]);
        return hr;
    }

private:
    std::vector<ItemData> items_;
    ComPtr<IEnumIDList> then_;
    size_t pos_ = 0;
};

} // namespace listavo
