// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace listavo {

// The one comparison behind every sorted list of the program ("list order"): ascending,
// whole strings, letter case ignored, in the collation of the user's locale. Strings of
// printable ASCII take a fast path whose per-character weights are read off the locale's
// collator once, so both paths agree, in every locale where ASCII has no letters that
// count as one (the Danish "aa"); everything else goes through the collator.
// Equal strings under the collation are ordered by their bytes, so the order is total and
// every listing is deterministic. Thread-safe once constructed.
class CollationKeys;

class ListOrder {
public:
    static const ListOrder& instance();

    explicit ListOrder(const QLocale& locale);
    ~ListOrder();

    int compare(std::string_view a, std::string_view b) const;
    bool less(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }

    // Collation alone, without the byte tie-break (for tests and callers that want ties).
    int collate(std::string_view a, std::string_view b) const;

    // The function object form, for std::sort and friends.
    struct Less {
        const ListOrder* order;
        bool operator()(std::string_view a, std::string_view b) const { return order->less(a, b); }
    };
    Less lessFunction() const { return Less{this}; }

    // For callers that sort many long strings and know which of them take the fast path:
    // whether a text takes it, and the collation of two texts that both do (the same
    // result as collate(), without checking them again).
    static bool isFastText(std::string_view s) { return isFastPath(s); }
    int collateFast(std::string_view a, std::string_view b) const;
    // The weight of one printable ASCII character on the fast path; letters and their
    // capitals share one, every other character has its own.
    int weight(char c) const { return weight_[static_cast<unsigned char>(c) & 0x7F]; }

    // The collator behind the slow path, for callers that compare many strings they have
    // converted once (the same result as collate() on their UTF-8 forms).
    const QCollator& collator() const { return collator_; }

    // Whether two texts of printable ASCII collate by their characters' weights (collate()
    // takes the fast path only then).
    bool asciiWeightsExact() const { return asciiExact_; }

    // First-level sort keys for long texts (see CollationKeys), made on first use; null
    // where the locale's collator has none.
    const CollationKeys* collationKeys() const;

private:
    static bool isFastPath(std::string_view s);

    QLocale locale_;
    QCollator collator_;
    std::array<uint8_t, 128> weight_{};
    bool asciiExact_ = true;
    mutable std::once_flag keysMade_;
    mutable std::unique_ptr<CollationKeys> keys_;
};

} // namespace listavo
