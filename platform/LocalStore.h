#pragma once
// Named local stores: records of keyed values that persist across runs and are written on request.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace plat {

using Bytes = std::vector<uint8_t>;

// One stored value: nothing, a bool, an int, a real, a text or bytes. The typed reads convert the way
// the game reads a stored value of another type.
class StoreValue {
public:
    enum Type { NONE = 0, BOOL = 1, INT = 2, REAL = 3, TEXT = 4, BYTES = 5 };

    StoreValue() = default;
    StoreValue(bool v) : v_(v) {}
    StoreValue(int v) : v_(static_cast<int32_t>(v)) {}
    StoreValue(double v) : v_(v) {}
    StoreValue(const char* v) : v_(std::string(v)) {}
    StoreValue(std::string v) : v_(std::move(v)) {}
    StoreValue(Bytes v) : v_(std::move(v)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNone() const { return type() == NONE; }
    // Bools and numbers as they are; a text is read as a number (not a number: NaN); else NaN.
    double toReal() const;
    // toReal cut to a whole number toward zero, wrapped to 32 bits; NaN and infinities give 0.
    int32_t toInt() const;
    // Non-zero numbers, non-empty texts and bytes are true.
    bool toBool() const;
    // The text, or the number written out; empty for nothing and bytes.
    std::string toText() const;
    // The bytes, or empty.
    const Bytes& toBytes() const;

    bool operator==(const StoreValue&) const = default;

private:
    std::variant<std::monostate, bool, int32_t, double, std::string, Bytes> v_;
};

// One named store. Its values live in memory; a flush writes all of them at once.
class LocalStore {
public:
    LocalStore(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {}
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

    bool has(const std::string& key) const { return data_.count(key) != 0; }
    // Nothing when the key is missing.
    StoreValue get(const std::string& key) const;
    void set(const std::string& key, StoreValue v);
    void remove(const std::string& key);
    void clear();
    const std::map<std::string, StoreValue>& data() const { return data_; }
    // Changed since it was read or last written.
    bool isDirty() const { return dirty_; }
    void markClean() { dirty_ = false; }

private:
    std::string path_;
    std::string name_;
    std::map<std::string, StoreValue> data_;
    bool dirty_ = false;
};
using LocalStorePtr = std::shared_ptr<LocalStore>;

// Raised when a store cannot be opened.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Stores {
public:
    enum Flush { WRITTEN = 0, FAILED = 1 };
    using Trace = std::function<void(const std::string&)>;
    virtual ~Stores() = default;
    // The store `name` under `path` ("" the default path). The same store is handed back for the same
    // path and name for the whole run. Raises StoreError when it cannot be read.
    virtual LocalStorePtr open(const std::string& path, const std::string& name) = 0;
    // Writes the store now, synchronously, all of it or nothing.
    virtual Flush flush(LocalStore& store) = 0;
    // Writes the stores now in one transaction: all of them or none.
    virtual Flush flushAll(const std::vector<LocalStore*>& stores) = 0;
    // The file every write of this run fails on, because it is there but cannot be used (it is
    // left as it is); empty while writes can succeed.
    virtual std::string unusableFile() const { return {}; }
    // What the first open found wrong with the file (moved aside, or left alone), as it was traced;
    // empty when nothing was.
    const std::string& openNote() const { return note_; }
    // Where the stores report what they do on their own (a damaged file moved aside, a failed flush
    // at exit); unset, those lines are dropped.
    void setTrace(Trace trace) { trace_ = std::move(trace); }

protected:
    void trace(const std::string& line) const {
        if (trace_) trace_(line);
    }
    // Traces what the open found and keeps it for openNote.
    void noteOpen(const std::string& line) {
        note_ = line;
        trace(line);
    }

private:
    Trace trace_;
    std::string note_;
};

}  // namespace plat
