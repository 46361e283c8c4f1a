// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checksum algorithms and one running digest. SHA-2, SHA-1, MD5 and BLAKE2b-512 go
// through OpenSSL's EVP interface (which picks the processor's SHA instructions); XXH3
// 128-bit through libxxhash. The digests are written as the coreutils tools (sha256sum,
// b2sum) and xxh128sum write them: lower-case hex, XXH128 in its canonical (big-endian) form.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace listavo {

enum class ChecksumAlgorithm : unsigned char { Sha256, Sha512, Sha1, Md5, Blake2b, Xxh128 };

// "sha256", "sha512", "sha1", "md5", "blake2b", "xxh128" (as --algorithm takes them).
std::string_view ChecksumAlgorithmName(ChecksumAlgorithm algorithm);
std::optional<ChecksumAlgorithm> ChecksumAlgorithmNamed(std::string_view name);
// Every name, in the order above (for help texts and completions).
std::string ChecksumAlgorithmNames(std::string_view separator);

// The tag of the BSD form, "SHA256 (path) = hex": as sha256sum --tag, b2sum --tag
// ("BLAKE2b") and xxhsum --tag ("XXH128") write it.
std::string_view ChecksumTag(ChecksumAlgorithm algorithm);
std::optional<ChecksumAlgorithm> ChecksumTagged(std::string_view tag);

// The length of the digest in hex digits.
size_t ChecksumHexLength(ChecksumAlgorithm algorithm);

// One digest being computed. Not shared between threads; reusable after hex().
class Digester {
public:
    explicit Digester(ChecksumAlgorithm algorithm);
    ~Digester();
    Digester(const Digester&) = delete;
    Digester& operator=(const Digester&) = delete;

    ChecksumAlgorithm algorithm() const { return algorithm_; }
    void reset();
    void update(const void* data, size_t size);
    // The digest of everything since the last reset, in hex; resets.
    std::string hex();

private:
    struct State;
    ChecksumAlgorithm algorithm_;
    std::unique_ptr<State> state_;
};

// The digest of a text in memory (tests, small inputs).
std::string DigestHex(ChecksumAlgorithm algorithm, std::string_view data);

// A digest's bytes as lower-case hex, and back (what stores keep: half the size). False
// when `hex` is not an even number of hex digits.
std::string HexOfDigestBytes(std::string_view bytes);
bool DigestBytesOfHex(std::string_view hex, std::string& bytes);

} // namespace listavo
