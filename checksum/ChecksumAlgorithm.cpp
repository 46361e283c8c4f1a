// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChecksumAlgorithm.h"

#include "PathText.h"

#include <openssl/evp.h>
#include <xxhash.h>

#include <array>
#include <stdexcept>

namespace listavo {

namespace {

// Maps the checksum algorithms to their names, tags and digest lengths, and computes digests
// through OpenSSL or libxxhash behind one class. A Digester is ready for update() once
// constructed, and hex() finishes the digest and starts the next, so one object can serve many
// inputs in turn. The lookups by name and tag search the same table that info() indexes directly.
// The free functions at the end convert between digest bytes and hex.
struct AlgorithmInfo {
    ChecksumAlgorithm algorithm;
    const char* name;
    const char* tag;
    size_t hexLength;
};

// The rows must stand in the enum's order, because info() uses the enum value as the index. The
// last column is two digits for each digest byte: SHA-256 has 32 bytes, so 64.
constexpr std::array<AlgorithmInfo, 6> kAlgorithms{{
    {ChecksumAlgorithm::Sha256, "sha256", "SHA256", 64},
    {ChecksumAlgorithm::Sha512, "sha512", "SHA512", 128},
    {ChecksumAlgorithm::Sha1, "sha1", "SHA1", 40},
    {ChecksumAlgorithm::Md5, "md5", "MD5", 32},
    {ChecksumAlgorithm::Blake2b, "blake2b", "BLAKE2b", 128},
    {ChecksumAlgorithm::Xxh128, "xxh128", "XXH128", 32},
}};

const AlgorithmInfo& info(ChecksumAlgorithm a) {
    return kAlgorithms[static_cast<size_t>(a)];
}

const EVP_MD* evpOf(ChecksumAlgorithm a) {
    switch (a) {
    case ChecksumAlgorithm::Sha256:
        return EVP_sha256();
    case ChecksumAlgorithm::Sha512:
        return EVP_sha512();
    case ChecksumAlgorithm::Sha1:
        return EVP_sha1();
    case ChecksumAlgorithm::Md5:
        return EVP_md5();
    case ChecksumAlgorithm::Blake2b:
        return EVP_blake2b512();
    case ChecksumAlgorithm::Xxh128:
        break;
    }
    // XXH128 has no EVP digest here; the Digester branches on its xxh state before it would ask
    // for one.
    return nullptr;
}

void appendHex(std::string& out, const unsigned char* bytes, size_t n) {
    static constexpr char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        // The high half comes first: 0xaf gives digits[10] and digits[15], "af".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
}

} // namespace

std::string_view ChecksumAlgorithmName(ChecksumAlgorithm algorithm) {
    return info(algorithm).name;
}

std::optional<ChecksumAlgorithm> ChecksumAlgorithmNamed(std::string_view name) {
    for (const AlgorithmInfo& i : kAlgorithms)
        if (name == i.name)
            return i.algorithm;
    return std::nullopt;
}

std::string ChecksumAlgorithmNames(std::string_view separator) {
    std::string s;
    for (const AlgorithmInfo& i : kAlgorithms) {
        if (!s.empty())
            s += separator;
        s += i.name;
    }
    return s;
}

std::string_view ChecksumTag(ChecksumAlgorithm algorithm) {
    return info(algorithm).tag;
}

std::optional<ChecksumAlgorithm> ChecksumTagged(std::string_view tag) {
    // b2sum --tag writes the length for other lengths than 512 bits ("BLAKE2b-256"); only
    // 512 is made here, so only that one is taken.
    if (tag == "BLAKE2b-512")
        return ChecksumAlgorithm::Blake2b;
    // Tags are compared exactly, so a plain "BLAKE2b" is found here, while "BLAKE2b-256" matches
    // no row and gives nullopt.
    for (const AlgorithmInfo& i : kAlgorithms)
        if (tag == i.tag)
            return i.algorithm;
    return std::nullopt;
}

size_t ChecksumHexLength(ChecksumAlgorithm algorithm) {
    return info(algorithm).hexLength;
}

// The constructor sets just one of the two pointers; the other methods test xxh to tell which
// library is in use.
struct Digester::State {
    EVP_MD_CTX* evp = nullptr;
    XXH3_state_t* xxh = nullptr;
};

Digester::Digester(ChecksumAlgorithm algorithm)
    : algorithm_(algorithm), state_(std::make_unique<State>()) {
    if (algorithm == ChecksumAlgorithm::Xxh128) {
        state_->xxh = XXH3_createState();
        if (!state_->xxh)
            throw std::bad_alloc();
    } else {
        state_->evp = EVP_MD_CTX_new();
        if (!state_->evp)
            throw std::bad_alloc();
    }
    // Starts the first digest; without it the new state could not take update().
    reset();
}

Digester::~Digester() {
    if (state_->evp)
        EVP_MD_CTX_free(state_->evp);
    if (state_->xxh)
        XXH3_freeState(state_->xxh);
}

void Digester::reset() {
    if (state_->xxh) {
        XXH3_128bits_reset(state_->xxh);
        return;
    }
    // Also restarts a context that has already been finalised.
    if (EVP_DigestInit_ex(state_->evp, evpOf(algorithm_), nullptr) != 1)
        throw std::runtime_error("the digest cannot be started (OpenSSL)");
}

void Digester::update(const void* data, size_t size) {
    if (state_->xxh)
        XXH3_128bits_update(state_->xxh, data, size);
    else if (EVP_DigestUpdate(state_->evp, data, size) != 1)
        throw std::runtime_error("the digest cannot be computed (OpenSSL)");
}

std::string Digester::hex() {
    std::string out;
    out.reserve(ChecksumHexLength(algorithm_));
    if (state_->xxh) {
        XXH128_canonical_t c;
        // The canonical form fixes the byte order as big-endian, so the hex is the same on every
        // machine.
        XXH128_canonicalFromHash(&c, XXH3_128bits_digest(state_->xxh));
        appendHex(out, c.digest, sizeof c.digest);
    } else {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(state_->evp, md, &n) != 1)
            throw std::runtime_error("the digest cannot be completed (OpenSSL)");
        appendHex(out, md, n);
    }
    // A finalised EVP context takes no more data until it is started again, and an XXH3 state
    // would go on adding the next input to this one.
    reset();
    return out;
}

std::string DigestHex(ChecksumAlgorithm algorithm, std::string_view data) {
    Digester d(algorithm);
    d.update(data.data(), data.size());
    return d.hex();
}

std::string HexOfDigestBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned, since a byte from 0x80 up could be a negative char and index outside the
    // digit table.
    appendHex(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return out;
}

// An odd length leaves `bytes` empty, but a bad digit leaves the bytes decoded before it, so the
// result counts only on true. Empty hex gives true and no bytes.
bool DigestBytesOfHex(std::string_view hex, std::string& bytes) {
    const auto digit = HexDigitValue;
    bytes.clear();
    if (hex.size() % 2)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // "a7" gives 10 * 16 + 7 = 167.
        bytes += char(hi * 16 + lo);
    }
    return true;
}

} // namespace listavo
