// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SnapshotChecks.h"

#include <rapidjson/filereadstream.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace listavo {

// The file as RapidJSON reads it, with a bound on every value: once a string or number runs
// longer than kSnapshotMaxValue bytes, the stream ends there (RapidJSON reports an
// unfinished value) and tooLong() says why. So a huge value is refused as it is met, never
// held whole.
class BoundedStream {
public:
    using Ch = char;
    // A UTF-8 byte order mark, as some editors write, is passed over; Tell() counts it.
    BoundedStream(FILE* f, char* buffer, size_t size) : in_(f, buffer, size) {
        const Ch* head = in_.Peek4();
        if (head && head[0] == '\xEF' && head[1] == '\xBB' && head[2] == '\xBF') {
            for (int i = 0; i < 3; ++i)
                in_.Take();
            bom_ = 3;
        }
    }
    RAPIDJSON_FORCEINLINE Ch Peek() const { return over_ ? '\0' : in_.Peek(); }
    RAPIDJSON_FORCEINLINE Ch Take() {
        if (over_)
            return '\0';
        const Ch c = in_.Take();
        track(c);
        return c;
    }
    size_t Tell() const { return in_.Tell(); }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }
    bool tooLong() const { return over_; }
    // "line:column" of the position Tell() gives, both from 1, the column in characters.
    std::string place() const { return std::to_string(line_) + ":" + std::to_string(column_); }
    size_t bom() const { return bom_; }

private:
    // The bytes that may end a run: quotes, escapes, structure, blanks.
    static constexpr std::array<bool, 256> kMarks = [] {
        std::array<bool, 256> marks{};
        for (unsigned char c : {'"', '\\', ',', ':', '[', ']', '{', '}', ' ', '\n', '\r', '\t'})
            marks[c] = true;
        return marks;
    }();

    void track(Ch c) {
        const auto u = static_cast<unsigned char>(c);
        column_ += (u & 0xC0) != 0x80; // characters, not bytes
        if (!kMarks[u] && !escaped_) {
            if (++run_ > kSnapshotMaxValue)
                over_ = true;
            return;
        }
        if (c == '\n') {
            ++line_;
            column_ = 1;
        }
        if (inString_) {
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                inString_ = false;
                run_ = 0;
                return;
            }
        } else if (c == '"') {
            inString_ = true;
            run_ = 0;
            return;
        } else {
            run_ = 0; // structure or a blank between values
            return;
        }
        if (++run_ > kSnapshotMaxValue)
            over_ = true;
    }

    rapidjson::FileReadStream in_;
    size_t run_ = 0;
    size_t bom_ = 0;
    uint64_t line_ = 1, column_ = 1;
    bool inString_ = false, escaped_ = false, over_ = false;
};

} // namespace listavo
