#pragma once
// Stores that answer "failed" for the flushes of chosen store names and pass everything else on.
#include <set>
#include <string>
#include <vector>

#include "LocalStore.h"

namespace orv::test {

class FaultStores : public plat::Stores {
public:
    explicit FaultStores(plat::Stores& inner) : inner_(inner) {}
    plat::LocalStorePtr open(const std::string& path, const std::string& name) override {
        if (failOpen.count(name)) throw plat::StoreError("cannot open " + name);
        return inner_.open(path, name);
    }
    Flush flush(plat::LocalStore& store) override {
        if (failing.count(store.name())) {
            ++refused;
            return FAILED;
        }
        return inner_.flush(store);
    }
    // One failing store fails the whole transaction.
    Flush flushAll(const std::vector<plat::LocalStore*>& stores) override {
        for (plat::LocalStore* s : stores)
            if (failing.count(s->name())) {
                ++refused;
                return FAILED;
            }
        return inner_.flushAll(stores);
    }
    std::string unusableFile() const override { return inner_.unusableFile(); }
    std::set<std::string> failing;
    std::set<std::string> failOpen;
    int refused = 0;

private:
    plat::Stores& inner_;
};

}  // namespace orv::test
