// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reference counting for the shell's objects: every interface derives from IUnknown, which
// carries an intrusive, thread-safe count; ComPtr holds one reference. An object starts
// with no references and goes when the last ComPtr to it lets go.

#include <atomic>
#include <utility>

namespace listavo {

class IUnknown {
public:
    IUnknown() = default;
    IUnknown(const IUnknown&) = delete;
    IUnknown& operator=(const IUnknown&) = delete;

    unsigned long AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    unsigned long Release() {
        const unsigned long left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~IUnknown() = default;

private:
    std::atomic<unsigned long> refs_{0};
};

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference on `p`.
    explicit ComPtr(T* p) : p_(p) {
        if (p_)
            p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.Get())) {}
    template <class U> ComPtr(ComPtr<U>&& o) noexcept : p_(o.Detach()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    void Reset() {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    // Hands the reference over to the caller.
    T* Detach() { return std::exchange(p_, nullptr); }

    // The same object through another of its interfaces, or null when it has none (the
    // interface query of the shell: IContextMenu to IContextMenu2, for example).
    template <class U> ComPtr<U> As() const { return ComPtr<U>(dynamic_cast<U*>(p_)); }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }

private:
    T* p_ = nullptr;
};

template <class T, class... Args> ComPtr<T> MakeCom(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace listavo
