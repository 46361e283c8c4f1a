// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSort.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

namespace listavo {

namespace {

using Entry = SortedLines::Entry;

// A prefix packs the weights (1..127, 7 bits each) of the first nine characters, zero
// past the end of the line, so comparing two prefixes compares those characters.
constexpr size_t PrefixChars = 9;
constexpr uint64_t LengthBits = 24;
constexpr uint64_t LongLine = (uint64_t(1) << LengthBits) - 1;
constexpr uint64_t MaxOffset = uint64_t(1) << (64 - LengthBits);
// Marks the prefix of a line that holds other characters than the fast ones. Its prefix
// holds the weights of the leading fast characters that are followed by another fast one
// (so no character after them can join them in the collation), zero from there on.
constexpr uint64_t SlowLine = uint64_t(1) << 63;

// Below this much text one thread sorts faster than starting others.
constexpr size_t ParallelTextBytes = size_t(1) << 20;
constexpr size_t ParallelMergeEntries = size_t(1) << 15;

using Weights = std::array<uint8_t, 256>;

// Ranks tab and the printable ASCII characters the way the order ranks them one by one,
// equal characters (a letter and its capital) sharing a rank. For lines made of these
// characters the order is the lexicographic order of the ranks, as in ListOrder's own
// fast path. Zero marks every other byte.
Weights WeightsOf(const ListOrder& order) {
    std::vector<char> chars{'\t'};
    for (int c = 0x20; c < 0x7F; ++c)
        chars.push_back(static_cast<char>(c));
    auto cmp = [&order](char a, char b) {
        return order.collate(std::string_view(&a, 1), std::string_view(&b, 1));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) { return cmp(a, b) < 0; });
    Weights w{};
    uint8_t rank = 1;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && cmp(chars[i - 1], chars[i]) != 0)
            ++rank;
        w[static_cast<unsigned char>(chars[i])] = rank;
    }
    return w;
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

struct Context {
    std::string_view text;
    const Weights* weights;
    const ListOrder* order;

    std::string_view view(const Entry& e) const {
        const size_t offset = static_cast<size_t>(e.where >> LengthBits);
        size_t length = static_cast<size_t>(e.where & LongLine);
        if (length == LongLine) {
            const char* start = text.data() + offset;
            const void* nl = std::memchr(start, '\n', text.size() - offset);
            length = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start)
                        : text.size() - offset;
            if (nl && length > 0 && start[length - 1] == '\r')
                --length;
        }
        return std::string_view(text.data() + offset, length);
    }

    // Fast lines: the prefixes, then the weights of the rest, then the bytes.
    bool fastLess(const Entry& a, const Entry& b) const {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::string_view va = view(a), vb = view(b);
        const size_t n = std::min(va.size(), vb.size());
        const Weights& w = *weights;
        for (size_t i = PrefixChars; i < n; ++i) {
            const uint8_t wa = w[static_cast<unsigned char>(va[i])];
            const uint8_t wb = w[static_cast<unsigned char>(vb[i])];
            if (wa != wb)
                return wa < wb;
        }
        if (va.size() != vb.size())
            return va.size() < vb.size();
        return va < vb;
    }

    // Other lines: the order's collator on their UTF-16 forms, then the bytes. The lines
    // are decoded into buffers of the thread, as QString::fromUtf8 decodes them, so no
    // comparison allocates.
    bool slowLess(const Entry& a, const Entry& b) const {
        // The prefixes decide where both are known at the first character that differs:
        // a fast line's zero is its end, a slow line's zero is a character not known yet.
        const uint64_t pa = a.prefix & ~SlowLine, pb = b.prefix & ~SlowLine;
        if (pa != pb) {
            const int group = (62 - (63 - __builtin_clzll(pa ^ pb))) / 7;
            const int shift = 7 * (int(PrefixChars) - 1 - group);
            const uint64_t ga = (pa >> shift) & 0x7F, gb = (pb >> shift) & 0x7F;
            if ((ga != 0 || !(a.prefix & SlowLine)) && (gb != 0 || !(b.prefix & SlowLine)))
                return ga < gb;
        }
        const std::string_view va = view(a), vb = view(b);
        thread_local Utf16Buffer bufA, bufB;
        const QStringView qa = bufA.decode(va, sort), qb = bufB.decode(vb, sort);
        const int r = order->collator().compare(qa, qb);
        if (r != 0)
            return r < 0;
        return va < vb;
    }

    uint64_t sort = ++sortCount;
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
// std::merge does), so a merge can be cut into parts that run side by side.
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

// Adds tasks that merge a and b into out, cut into `parts` pieces.
template <class Less>
void AddMerge(std::vector<std::function<void()>>& tasks, Run a, Run b, Entry* out, unsigned parts,
              Less less, bool gallop = false) {
    const size_t total = a.size + b.size;
    if (total < ParallelMergeEntries)
        parts = 1;
    size_t prevK = 0, prevI = 0;
    for (unsigned p = 1; p <= parts; ++p) {
        const size_t k = p == parts ? total : total * p / parts;
        const size_t i = p == parts ? a.size : MergeSplit(a, b, k, less);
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

} // namespace

SortedLines::SortedLines(std::string_view text, const ListOrder& order, unsigned threads)
    : text_(text) {
    if (text.size() >= MaxOffset)
        throw std::length_error("text too large to sort");
    const Weights weights = WeightsOf(order);
    Context ctx{text, &weights, &order};
    auto fastLess = [&ctx](const Entry& a, const Entry& b) { return ctx.fastLess(a, b); };
    auto slowLess = [&ctx](const Entry& a, const Entry& b) { return ctx.slowLess(a, b); };

    if (threads == 0)
        threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    if (text.size() < ParallelTextBytes)
        threads = 1;

    // Cut the text into one piece per thread, each ending after a line break.
    struct Piece {
        size_t begin, end, lines = 0, first = 0, fast = 0;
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
    size_t total = 0;
    for (auto& piece : pieces) {
        piece.first = total;
        total += piece.lines;
    }

    // Each thread fills its piece's entries, fast lines from the front and the others
    // from the back, and sorts both groups.
    std::vector<Entry> entries(total);
    tasks.clear();
    for (auto& piece : pieces)
        tasks.push_back([&, text] {
            Entry* out = entries.data() + piece.first;
            size_t fast = 0, slow = 0;
            ForEachLine(
                text.substr(piece.begin, piece.end - piece.begin), [&](std::string_view line) {
                    uint64_t prefix = 0;
                    bool isFast = true;
                    size_t firstSlow = 0;
                    for (size_t i = 0; i < line.size(); ++i) {
                        const uint8_t w = weights[static_cast<unsigned char>(line[i])];
                        if (w == 0) {
                            isFast = false;
                            firstSlow = i;
                            break;
                        }
                        if (i < PrefixChars)
                            prefix = prefix << 7 | w;
                    }
                    const uint64_t offset = static_cast<uint64_t>(line.data() - text.data());
                    const uint64_t where =
                        offset << LengthBits | std::min<uint64_t>(line.size(), LongLine);
                    if (isFast) {
                        if (line.size() < PrefixChars)
                            prefix <<= 7 * (PrefixChars - line.size());
                        out[fast++] = {prefix, where};
                    } else {
                        const size_t known =
                            std::min(firstSlow > 0 ? firstSlow - 1 : 0, PrefixChars);
                        uint64_t slowPrefix = 0;
                        for (size_t i = 0; i < PrefixChars; ++i)
                            slowPrefix =
                                slowPrefix << 7 |
                                (i < known ? weights[static_cast<unsigned char>(line[i])] : 0);
                        out[piece.lines - 1 - slow++] = {slowPrefix | SlowLine, where};
                    }
                });
            piece.fast = fast;
            std::sort(out, out + fast, fastLess);
            std::sort(out + fast, out + piece.lines, slowLess);
        });
    RunTasks(tasks, threads);

    // Merge the pieces' groups pairwise, fast runs to the front of the other buffer and
    // slow runs behind them, until one run of each is left; then merge those two.
    std::vector<Run> fastRuns, slowRuns;
    size_t fastTotal = 0;
    for (const auto& piece : pieces) {
        Entry* p = entries.data() + piece.first;
        if (piece.fast > 0)
            fastRuns.push_back({p, piece.fast});
        if (piece.lines > piece.fast)
            slowRuns.push_back({p + piece.fast, piece.lines - piece.fast});
        fastTotal += piece.fast;
    }
    std::vector<Entry> other;
    auto* current = &entries;
    auto* spare = &other;
    auto mergeLevel = [&](std::vector<Run>& runs, Entry* out, auto less, unsigned parts) {
        std::vector<Run> next;
        for (size_t r = 0; r < runs.size(); r += 2) {
            if (r + 1 == runs.size()) {
                const Run run = runs[r];
                tasks.push_back([run, out] { std::copy(run.data, run.data + run.size, out); });
                next.push_back({out, run.size});
                out += run.size;
            } else {
                AddMerge(tasks, runs[r], runs[r + 1], out, parts, less);
                next.push_back({out, runs[r].size + runs[r + 1].size});
                out += next.back().size;
            }
        }
        runs = std::move(next);
    };
    while (fastRuns.size() > 1 || slowRuns.size() > 1) {
        if (spare->size() != total)
            spare->resize(total);
        tasks.clear();
        const size_t pairs = std::max<size_t>(1, (fastRuns.size() + slowRuns.size()) / 2);
        const unsigned parts = std::max(1u, static_cast<unsigned>(threads / pairs));
        mergeLevel(fastRuns, spare->data(), fastLess, parts);
        mergeLevel(slowRuns, spare->data() + fastTotal, slowLess, parts);
        RunTasks(tasks, threads);
        std::swap(current, spare);
    }
    if (!fastRuns.empty() && !slowRuns.empty()) {
        if (spare->size() != total)
            spare->resize(total);
        tasks.clear();
        // Lines that need the order's own comparison are usually few: gallop over the
        // others when the slow ones are the shorter run.
        if (slowRuns[0].size <= fastRuns[0].size)
            AddMerge(tasks, fastRuns[0], slowRuns[0], spare->data(), threads, slowLess, true);
        else
            AddMerge(tasks, fastRuns[0], slowRuns[0], spare->data(), threads, slowLess);
        RunTasks(tasks, threads);
        std::swap(current, spare);
    }
    entries_ = std::move(*current);
}

std::string_view SortedLines::view(const Entry& e) const {
    return Context{text_, nullptr, nullptr}.view(e);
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
    for (const auto& e : entries_) {
        block += view(e);
        block += '\n';
        if (block.size() >= blockSize) {
            if (!sink(block))
                return false;
            block.clear();
        }
    }
    return block.empty() || sink(block);
}

std::string SortLines(std::string_view text, const ListOrder& order) {
    return SortedLines(text, order).joined();
}

} // namespace listavo
