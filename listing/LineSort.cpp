// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSort.h"

#include "CollationKeys.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

namespace listavo {

namespace {

using Entry = SortedLines::Entry;

constexpr uint64_t LengthBits = 24;
constexpr uint64_t LongLine = (uint64_t(1) << LengthBits) - 1;
constexpr uint64_t MaxOffset = uint64_t(1) << (64 - LengthBits);

// Below this much text one thread sorts faster than starting others.
constexpr size_t ParallelTextBytes = size_t(1) << 20;
constexpr size_t ParallelMergeEntries = size_t(1) << 15;
// The collator's key table takes a few milliseconds to make, once per order; a short text
// or one of ASCII alone sorts as fast with the ranks of ASCII.
constexpr size_t CollatorKeysTextBytes = size_t(1) << 16;

// Ranks tab and the printable ASCII characters the way the order ranks them one by one,
// equal characters (a letter and its capital) sharing a rank. Zero marks every other byte.
std::array<uint8_t, 128> RanksOf(const ListOrder& order) {
    std::vector<char> chars{'\t'};
    for (int c = 0x20; c < 0x7F; ++c)
        chars.push_back(static_cast<char>(c));
    auto cmp = [&order](char a, char b) {
        return order.collate(std::string_view(&a, 1), std::string_view(&b, 1));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) { return cmp(a, b) < 0; });
    std::array<uint8_t, 128> ranks{};
    uint8_t rank = 1;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && cmp(chars[i - 1], chars[i]) != 0)
            ++rank;
        ranks[static_cast<unsigned char>(chars[i])] = rank;
    }
    return ranks;
}

bool HasNonAscii(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        if (v & 0x8080808080808080ull)
            return true;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) & 0x80)
            return true;
    return false;
}

// UTF-8 decoded the way QString::fromUtf8 does it (a leading byte order mark dropped,
// bad bytes as U+FFFD), into a buffer that is reused. The last line stays decoded: sorting
// and merging compare one line with many others in a row. `sort` tells the sorts apart,
// since another text may reuse the same addresses.
class Utf16Buffer {
public:
    QStringView decode(std::string_view utf8, uint64_t sort) {
        if (utf8.data() == last_.data() && utf8.size() == last_.size() && sort == sort_)
            return QStringView(buffer_.data(), length_);
        if (buffer_.size() < utf8.size())
            buffer_.resize(utf8.size() + 64);
        const QChar* end = decoder_.appendToBuffer(
            buffer_.data(), QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
        last_ = utf8;
        sort_ = sort;
        length_ = end - buffer_.data();
        return QStringView(buffer_.data(), length_);
    }

private:
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    std::vector<QChar> buffer_;
    std::string_view last_;
    uint64_t sort_ = 0;
    qsizetype length_ = 0;
};

std::atomic<uint64_t> sortCount{0};

// The line an entry stands for.
std::string_view LineOf(std::string_view text, const Entry& e) {
    const size_t offset = static_cast<size_t>(e.where >> LengthBits);
    size_t length = static_cast<size_t>(e.where & LongLine);
    if (length == LongLine) {
        const char* start = text.data() + offset;
        const void* nl = std::memchr(start, '\n', text.size() - offset);
        length =
            nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : text.size() - offset;
    }
    return std::string_view(text.data() + offset, length);
}

struct Context {
    std::string_view text;
    const CollationKeys* keys; // null: no line has a key
    const ListOrder* order;
    uint64_t sort = ++sortCount;

    std::string_view view(const Entry& e) const { return LineOf(text, e); }

    // The order's collation of two lines. The lines are decoded into buffers of the thread,
    // as QString::fromUtf8 decodes them, so no comparison allocates.
    int collate(std::string_view va, std::string_view vb) const {
        if (order->asciiWeightsExact() && ListOrder::isFastText(va) && ListOrder::isFastText(vb))
            return order->collateFast(va, vb);
        thread_local Utf16Buffer bufA, bufB;
        const QStringView qa = bufA.decode(va, sort), qb = bufB.decode(vb, sort);
        const int r = order->collator().compare(qa, qb);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }

    bool collatorLess(std::string_view va, std::string_view vb) const {
        const int r = collate(va, vb);
        return r != 0 ? r < 0 : va < vb;
    }

    // Lines whose keys are equal: the collator (accents and whatever the keys leave
    // equal), then the bytes.
    bool tieLess(const Entry& a, const Entry& b) const {
        const std::string_view va = view(a), vb = view(b);
        return va != vb && collatorLess(va, vb);
    }

    // Lines with keys: the prefixes, then the rest of the keys, then as tieLess. A key ends
    // in the prefix where its last byte is zero; key bytes are never zero.
    bool keyedLess(const Entry& a, const Entry& b) const {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::string_view va = view(a), vb = view(b);
        if ((a.prefix & 0xFF) != 0) {
            const int r = keys->compare(va, vb);
            if (r != 0)
                return r < 0;
        }
        return va != vb && collatorLess(va, vb);
    }

    // Other lines, and a line with a key against one without: the collator, then the bytes.
    bool otherLess(const Entry& a, const Entry& b) const { return collatorLess(view(a), view(b)); }
};

// Runs the tasks on up to `threads` threads; the first failure is passed on.
void RunTasks(std::vector<std::function<void()>>& tasks, unsigned threads) {
    if (tasks.empty())
        return;
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (size_t i; (i = next++) < tasks.size();) {
            try {
                tasks[i]();
            } catch (...) {
                if (!failed.exchange(true))
                    failure = std::current_exception();
            }
        }
    };
    const size_t extra = std::min<size_t>(threads, tasks.size()) - 1;
    std::vector<std::thread> pool;
    pool.reserve(extra);
    for (size_t i = 0; i < extra; ++i)
        pool.emplace_back(worker);
    worker();
    for (auto& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

struct Run {
    Entry* data;
    size_t size;
};

// How many of a's elements the first k elements of merge(a, b) take (ties go to a, as
// std::merge does), so a merge can be cut into slices that run side by side.
template <class Less> size_t MergeSplit(const Run& a, const Run& b, size_t k, const Less& less) {
    size_t lo = k > b.size ? k - b.size : 0;
    size_t hi = std::min(k, a.size);
    while (lo < hi) {
        const size_t i = lo + (hi - lo) / 2;
        const size_t j = k - i;
        if (!less(b.data[j - 1], a.data[i]))
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

// Merges b into a, ties going to a, for a b that is usually much shorter than a: each
// element of b finds its place in the rest of a by a search that doubles its step, so
// there are about |b| log(|a| / |b|) comparisons instead of |a| + |b|.
template <class Less>
void GallopMerge(const Entry* a, const Entry* aEnd, const Entry* b, const Entry* bEnd, Entry* out,
                 const Less& less) {
    for (; b != bEnd; ++b) {
        const size_t n = static_cast<size_t>(aEnd - a);
        size_t lo = 0, hi = 1;
        while (hi <= n && !less(*b, a[hi - 1])) {
            lo = hi;
            hi *= 2;
        }
        size_t right = std::min(hi - 1, n);
        while (lo < right) {
            const size_t mid = lo + (right - lo) / 2;
            if (less(*b, a[mid]))
                right = mid;
            else
                lo = mid + 1;
        }
        out = std::copy(a, a + lo, out);
        a += lo;
        *out++ = *b;
    }
    std::copy(a, aEnd, out);
}

// Adds tasks that merge a and b into out, cut into `slices` pieces.
template <class Less>
void AddMerge(std::vector<std::function<void()>>& tasks, Run a, Run b, Entry* out, unsigned slices,
              Less less, bool gallop = false) {
    const size_t total = a.size + b.size;
    if (total < ParallelMergeEntries)
        slices = 1;
    size_t prevK = 0, prevI = 0;
    for (unsigned p = 1; p <= slices; ++p) {
        const size_t k = p == slices ? total : total * p / slices;
        const size_t i = p == slices ? a.size : MergeSplit(a, b, k, less);
        const size_t j = k - i, prevJ = prevK - prevI;
        tasks.push_back([=] {
            if (gallop)
                GallopMerge(a.data + prevI, a.data + i, b.data + prevJ, b.data + j, out + prevK,
                            less);
            else
                std::merge(a.data + prevI, a.data + i, b.data + prevJ, b.data + j, out + prevK,
                           less);
        });
        prevK = k;
        prevI = i;
    }
}

// Below this many lines a run of equal prefixes is sorted by comparing its lines, which
// then sit in the cache; above it the next key bytes are made once per line instead.
constexpr size_t SmallRun = 16;
// Runs still equal after this many times eight key bytes are sorted by comparing their
// lines, which skips the common start of two lines at once.
constexpr size_t MaxKeyDepth = 6;

// Sorts lines with keys whose prefixes hold their first eight key bytes: by the prefixes;
// each run of equal prefixes then by the next eight key bytes, made again from its lines,
// and so on, until a run's keys have ended (the collator decides) or it is short. Only the
// runs touch the text, each line once per eight key bytes, where a comparison sort would
// read two lines per comparison. The prefixes are left overwritten.
void SortKeyed(Entry* begin, Entry* end, const Context& ctx) {
    struct Range {
        Entry *begin, *end;
        size_t depth;
    };
    auto byPrefix = [](const Entry& a, const Entry& b) { return a.prefix < b.prefix; };
    auto tieLess = [&ctx](const Entry& a, const Entry& b) { return ctx.tieLess(a, b); };
    auto keyedLess = [&ctx](const Entry& a, const Entry& b) { return ctx.keyedLess(a, b); };
    std::vector<Range> todo{{begin, end, 0}};
    while (!todo.empty()) {
        const Range r = todo.back();
        todo.pop_back();
        if (r.depth > 0) {
            // Equal prefixes: keyedLess compares the lines from their start.
            if (static_cast<size_t>(r.end - r.begin) <= SmallRun || r.depth > MaxKeyDepth) {
                std::sort(r.begin, r.end, keyedLess);
                continue;
            }
            // The lines lie all over the text: ask for a few ahead, so that their reads
            // overlap instead of waiting for memory one by one.
            constexpr ptrdiff_t Ahead = 8;
            for (Entry* e = r.begin; e != r.end; ++e) {
                if (r.end - e > Ahead)
                    __builtin_prefetch(ctx.text.data() + (e[Ahead].where >> LengthBits));
                e->prefix = ctx.keys->bytesAt(ctx.view(*e), 8 * r.depth);
            }
        }
        std::sort(r.begin, r.end, byPrefix);
        for (Entry* run = r.begin; run != r.end;) {
            Entry* next = run + 1;
            while (next != r.end && next->prefix == run->prefix)
                ++next;
            if (next - run > 1) {
                if ((run->prefix & 0xFF) == 0)
                    std::sort(run, next, tieLess);
                else
                    todo.push_back({run, next, r.depth + 1});
            }
            run = next;
        }
    }
}

// Splits [begin, end) at a pivot, the lines before it first, and returns where the others
// begin. The pivot is the median of a sample, so the two slices come out about equal.
template <class Less> Entry* Split(Entry* begin, Entry* end, const Less& less) {
    const size_t n = static_cast<size_t>(end - begin);
    const size_t k = std::min<size_t>(n, 255);
    std::vector<Entry> sample;
    sample.reserve(k);
    for (size_t i = 0; i < k; ++i)
        sample.push_back(begin[i * n / k]);
    std::nth_element(sample.begin(), sample.begin() + k / 2, sample.end(), less);
    const Entry pivot = sample[k / 2];
    return std::partition(begin, end, [&](const Entry& e) { return less(e, pivot); });
}

} // namespace

// The thousandths of the work done when each step of a sort ends, about as its time
// goes: counting the lines, making their entries and keys, splitting them among the
// threads, sorting, merging; writing the sorted text takes the rest.
constexpr int CountedPart = 50, EntriesPart = 300, SplitPart = 400, SortedPart = 850,
              MergedPart = 900, WrittenPart = 1000;

SortedLines::SortedLines(std::string_view text, const ListOrder& order, unsigned threads,
                         LineKeys which, SortProgress* progress)
    : text_(text), progress_(progress) {
    if (text.size() >= MaxOffset)
        throw std::length_error("text too large to sort");
    auto report = [progress](int part) {
        if (progress)
            progress->store(part, std::memory_order_relaxed);
    };
    report(0);

    // The collator's keys where the text needs more than ASCII, ranks of ASCII otherwise,
    // in locales where they agree with the collator.
    std::unique_ptr<CollationKeys> ranks;
    auto rankKeys = [&]() -> const CollationKeys* {
        if (!order.asciiWeightsExact())
            return nullptr;
        ranks = CollationKeys::fromRanks(RanksOf(order));
        return ranks.get();
    };
    const CollationKeys* keys = nullptr;
    switch (which) {
    case LineKeys::Automatic:
        if (text.size() >= CollatorKeysTextBytes && HasNonAscii(text))
            keys = order.collationKeys();
        if (!keys)
            keys = rankKeys();
        break;
    case LineKeys::Collator:
        keys = order.collationKeys();
        break;
    case LineKeys::AsciiRanks:
        keys = rankKeys();
        break;
    case LineKeys::None:
        break;
    }
    Context ctx{text, keys, &order};
    auto keyedLess = [&ctx](const Entry& a, const Entry& b) { return ctx.keyedLess(a, b); };
    auto otherLess = [&ctx](const Entry& a, const Entry& b) { return ctx.otherLess(a, b); };

    if (threads == 0)
        threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    if (text.size() < ParallelTextBytes)
        threads = 1;

    // Cut the text into one piece per thread, each ending after a line break.
    struct Piece {
        size_t begin, end, lines = 0, first = 0, keyed = 0;
    };
    std::vector<Piece> pieces;
    size_t begin = 0;
    for (unsigned p = 1; p <= threads && begin < text.size(); ++p) {
        size_t end = text.size();
        if (p < threads) {
            const size_t target = std::max(begin, text.size() * p / threads);
            const void* nl = std::memchr(text.data() + target, '\n', text.size() - target);
            end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - text.data()) + 1
                     : text.size();
        }
        pieces.push_back({begin, end});
        begin = end;
    }

    std::vector<std::function<void()>> tasks;
    for (auto& piece : pieces)
        tasks.push_back([&piece, text] {
            const char* p = text.data() + piece.begin;
            const size_t n = piece.end - piece.begin;
            piece.lines = static_cast<size_t>(std::count(p, p + n, '\n'));
            if (n > 0 && p[n - 1] != '\n')
                ++piece.lines;
        });
    RunTasks(tasks, threads);
    report(CountedPart);
    size_t total = 0;
    for (auto& piece : pieces) {
        piece.first = total;
        total += piece.lines;
    }

    // Each thread fills its piece's entries, lines with keys from the front and the others
    // from the back.
    std::vector<Entry> entries(total);
    tasks.clear();
    for (auto& piece : pieces)
        tasks.push_back([&, text] {
            Entry* out = entries.data() + piece.first;
            size_t keyed = 0, other = 0;
            size_t start = piece.begin;
            while (start < piece.end) {
                const void* nl = std::memchr(text.data() + start, '\n', piece.end - start);
                const size_t end =
                    nl ? static_cast<size_t>(static_cast<const char*>(nl) - text.data())
                       : piece.end;
                const std::string_view line = text.substr(start, end - start);
                const uint64_t where = static_cast<uint64_t>(start) << LengthBits |
                                       std::min<uint64_t>(line.size(), LongLine);
                uint64_t prefix;
                if (keys && keys->prefix(line, prefix))
                    out[keyed++] = {prefix, where};
                else
                    out[piece.lines - 1 - other++] = {0, where};
                start = end + 1;
            }
            piece.keyed = keyed;
        });
    RunTasks(tasks, threads);
    report(EntriesPart);

    // Lines with keys to the front, the others behind them.
    Entry* keyedEnd = entries.data();
    for (const auto& piece : pieces) {
        Entry* p = entries.data() + piece.first;
        std::rotate(keyedEnd, p, p + piece.keyed);
        keyedEnd += piece.keyed;
    }
    const size_t keyedTotal = static_cast<size_t>(keyedEnd - entries.data());

    // Split both groups at pivots until there is a slice for every thread, then sort the
    // slices side by side; the slices of a group follow each other in order.
    struct Slice {
        Entry *begin, *end;
        bool keyed;
        bool whole = false; // the pivot split nothing off: all its lines are equal
        size_t size() const { return static_cast<size_t>(end - begin); }
    };
    std::vector<Slice> slices;
    if (keyedTotal > 0)
        slices.push_back({entries.data(), keyedEnd, true});
    if (keyedTotal < total)
        slices.push_back({keyedEnd, entries.data() + total, false});
    const size_t sliceSize = std::max(ParallelMergeEntries, total / threads + total / threads / 4);
    for (bool again = threads > 1; again;) {
        again = false;
        std::vector<Slice> next(slices.size() * 2);
        tasks.clear();
        for (size_t i = 0; i < slices.size(); ++i) {
            const Slice slice = slices[i];
            if (slice.size() <= sliceSize || slice.whole) {
                next[2 * i] = slice;
                continue;
            }
            again = true;
            tasks.push_back([&next, slice, i, keyedLess, otherLess] {
                Entry* mid = slice.keyed ? Split(slice.begin, slice.end, keyedLess)
                                         : Split(slice.begin, slice.end, otherLess);
                if (mid == slice.begin) {
                    next[2 * i] = slice;
                    next[2 * i].whole = true;
                    return;
                }
                next[2 * i] = {slice.begin, mid, slice.keyed};
                next[2 * i + 1] = {mid, slice.end, slice.keyed};
            });
        }
        RunTasks(tasks, threads);
        slices.clear();
        for (const Slice& slice : next)
            if (slice.begin != slice.end)
                slices.push_back(slice);
    }
    report(SplitPart);
    tasks.clear();
    std::atomic<size_t> sorted{0};
    for (const Slice& slice : slices)
        tasks.push_back([slice, &ctx, otherLess, &sorted, &report, total] {
            if (slice.keyed)
                SortKeyed(slice.begin, slice.end, ctx);
            else
                std::sort(slice.begin, slice.end, otherLess);
            const size_t done = sorted += slice.size();
            report(SplitPart + static_cast<int>((SortedPart - SplitPart) * done / total));
        });
    RunTasks(tasks, threads);

    // Merge the lines without keys into the others. They are usually few: gallop over the
    // others when they are the shorter run.
    if (keyedTotal > 0 && keyedTotal < total) {
        std::vector<Entry> merged(total);
        const Run a{entries.data(), keyedTotal}, b{keyedEnd, total - keyedTotal};
        tasks.clear();
        AddMerge(tasks, a, b, merged.data(), threads, otherLess, b.size <= a.size);
        RunTasks(tasks, threads);
        entries = std::move(merged);
    }
    entries_ = std::move(entries);
    report(MergedPart);
}

std::string_view SortedLines::view(const Entry& e) const {
    return LineOf(text_, e);
}

std::string SortedLines::joined() const {
    size_t bytes = 0;
    for (const auto& e : entries_)
        bytes += view(e).size() + 1;
    std::string out;
    out.reserve(bytes);
    for (const auto& e : entries_) {
        out += view(e);
        out += '\n';
    }
    return out;
}

bool SortedLines::write(const std::function<bool(std::string_view)>& sink, size_t blockSize) const {
    std::string block;
    block.reserve(blockSize + 4096);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        block += view(entries_[i]);
        block += '\n';
        if (block.size() >= blockSize) {
            if (!sink(block))
                return false;
            block.clear();
            if (progress_)
                progress_->store(MergedPart + static_cast<int>((WrittenPart - MergedPart) * i / n),
                                 std::memory_order_relaxed);
        }
    }
    const bool written = block.empty() || sink(block);
    if (written && progress_)
        progress_->store(WrittenPart, std::memory_order_relaxed);
    return written;
}

std::string SortLines(std::string_view text, const ListOrder& order) {
    return SortedLines(text, order).joined();
}

} // namespace listavo
