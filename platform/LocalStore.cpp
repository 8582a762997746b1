/*
 * Converts stored values between types and keeps the keyed values of a store in memory. The
 * conversions branch on the type held, and toInt and toBool lean on toReal for the types they do
 * not settle themselves. Changes to the map raise the dirty flag, which stays up until markClean.
 */
#include "LocalStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace plat {

double StoreValue::toReal() const {
    switch (type()) {
        case BOOL:
            return std::get<bool>(v_) ? 1 : 0;
        case INT:
            return std::get<int32_t>(v_);
        case REAL:
            return std::get<double>(v_);
        case TEXT: {
            const std::string& s = std::get<std::string>(v_);
            double d = 0;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
            // The whole text must be a number: "12" gives 12, while "12px" or " 12" gives NaN.
            if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return NAN;
            return d;
        }
        default:
            return NAN;
    }
}

int32_t StoreValue::toInt() const {
    if (type() == INT) return std::get<int32_t>(v_);
    double d = toReal();
    if (!std::isfinite(d)) return 0;
    // Wraps modulo 2^32 before the cast: 4294967297.0 gives 1, and -1.0 becomes 4294967295, which
    // casts back to -1.
    double t = std::fmod(std::trunc(d), 4294967296.0);
    if (t < 0) t += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(t));
}

bool StoreValue::toBool() const {
    switch (type()) {
        case TEXT:
            return !std::get<std::string>(v_).empty();
        case BYTES:
            return true;
        case NONE:
            return false;
        default: {
            double d = toReal();
            return d != 0 && !std::isnan(d);
        }
    }
}

std::string StoreValue::toText() const {
    switch (type()) {
        case BOOL:
            return std::get<bool>(v_) ? "true" : "false";
        case INT:
            return std::to_string(std::get<int32_t>(v_));
        case REAL: {
            char buf[32];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double.
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(v_));
            return ec == std::errc() ? std::string(buf, p) : std::string();
        }
        case TEXT:
            return std::get<std::string>(v_);
        default:
            return {};
    }
}

const Bytes& StoreValue::toBytes() const {
    static const Bytes empty;
    return type() == BYTES ? std::get<Bytes>(v_) : empty;
}

StoreValue LocalStore::get(const std::string& key) const {
    auto it = data_.find(key);
    return it == data_.end() ? StoreValue() : it->second;
}

void LocalStore::set(const std::string& key, StoreValue v) {
    data_[key] = std::move(v);
    // Raised even when the new value equals the old one.
    dirty_ = true;
}

void LocalStore::remove(const std::string& key) {
    // Removing a missing key leaves the flag as it was.
    if (data_.erase(key)) dirty_ = true;
}

void LocalStore::clear() {
    if (!data_.empty()) dirty_ = true;
    data_.clear();
}

}  // namespace plat
