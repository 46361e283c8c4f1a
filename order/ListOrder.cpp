// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListOrder.h"

#include "CollationKeys.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace listavo {

const ListOrder& ListOrder::instance() {
    static const ListOrder order(QLocale::system());
    return order;
}

namespace {

// The C and POSIX locales name no collation. List order then follows the Unicode default
// order (blanks and punctuation, symbols, digits, letters), the order a sorted list of the
// desktop keeps, rather than the order of the character codes.
QLocale collationLocale(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

} // namespace

ListOrder::ListOrder(const QLocale& locale)
    : locale_(collationLocale(locale)), collator_(locale_),
      asciiExact_(CollationKeys::asciiRanksExact(locale_)) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    // Rank the printable ASCII characters with the collator; characters that compare
    // equal (a letter and its capital) share a rank.
    std::vector<char> chars;
    for (int c = 0x20; c < 0x7F; ++c)
        chars.push_back(static_cast<char>(c));
    auto cmp1 = [this](char a, char b) {
        return collator_.compare(QString(QChar::fromLatin1(a)), QString(QChar::fromLatin1(b)));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) { return cmp1(a, b) < 0; });
    uint8_t rank = 1;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && cmp1(chars[i - 1], chars[i]) != 0)
            ++rank;
        weight_[static_cast<unsigned char>(chars[i])] = rank;
    }
}

ListOrder::~ListOrder() = default;

const CollationKeys* ListOrder::collationKeys() const {
    std::call_once(keysMade_, [this] { keys_ = CollationKeys::fromCollator(locale_); });
    return keys_.get();
}

bool ListOrder::isFastPath(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

int ListOrder::collateFast(std::string_view a, std::string_view b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int wa = weight_[static_cast<unsigned char>(a[i])];
        const int wb = weight_[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ListOrder::collate(std::string_view a, std::string_view b) const {
    if (asciiExact_ && isFastPath(a) && isFastPath(b))
        return collateFast(a, b);
    const QString qa = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    const QString qb = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    const int r = collator_.compare(qa, qb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int ListOrder::compare(std::string_view a, std::string_view b) const {
    const int r = collate(a, b);
    if (r != 0)
        return r;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace listavo
