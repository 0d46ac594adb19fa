// Fixed-size arrays indexed from 1, as the design's ring lines (1..50) and
// center pictures (1..5) are numbered everywhere in the program and its files.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace orvex::model {

template <typename T, int N>
class OneBased {
public:
    static constexpr int kCount = N;

    T& operator[](int k) {
        assert(k >= 1 && k <= N);
        return items_[static_cast<size_t>(k - 1)];
    }
    const T& operator[](int k) const {
        assert(k >= 1 && k <= N);
        return items_[static_cast<size_t>(k - 1)];
    }
    static constexpr bool valid(int k) { return k >= 1 && k <= N; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const OneBased&) const = default;

private:
    std::array<T, N> items_{};
};

}  // namespace orvex::model
